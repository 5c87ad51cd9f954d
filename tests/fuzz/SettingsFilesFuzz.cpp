// Any bytes as one of the small files the program reads from its configuration and
// program folders, chosen by the first byte: the settings store's file (what is kept of
// it writes back to a text that reads back the same), a profile (INI) file read key by
// key, the cipher key file, the programs manifest, and a program file's ELF version
// note. None may crash, hang or read outside the bytes.

#include "core/CipherKeys.h"
#include "online/ProgramManifest.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Profile.h"
#include "platform/system/Registry.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void SettingsStore(std::string_view bytes)
{
    const std::string kept = Registry::RewriteStoreText(bytes);
    FuzzCheck(Registry::RewriteStoreText(kept) == kept);
}

void Profile(const std::string& path, size_t size)
{
    const std::vector<std::string> sections = GetPrivateProfileSectionNames(path);
    for (size_t s = 0; s < std::min<size_t>(sections.size(), 16); ++s) {
        const std::vector<std::string> keys = GetPrivateProfileKeys(sections[s], path);
        for (size_t k = 0; k < std::min<size_t>(keys.size(), 16); ++k) {
            const std::string value = GetPrivateProfileString(sections[s], keys[k], "none", path);
            FuzzCheck(value.size() <= size || value == "none");
            char buffer[8];
            for (size_t length : {size_t(1), sizeof buffer}) {
                std::memset(buffer, 'x', sizeof buffer);
                const size_t copied = GetPrivateProfileString(sections[s], keys[k], "", buffer, length, path);
                FuzzCheck(copied < length && buffer[copied] == '\0');
            }
            (void)GetPrivateProfileInt(sections[s], keys[k], -1, path);
        }
    }
}

void KeyFile(const std::string& path)
{
    std::string returnFile, textScrambler, error;
    if (ReadCipherKeyFile(path, returnFile, textScrambler, &error))
        FuzzCheck(returnFile.size() == 16 && textScrambler.size() == 10 && error.empty());
    else
        FuzzCheck(returnFile.empty() && textScrambler.empty() && !error.empty());
}

void Manifest(std::string_view bytes)
{
    // A list either reads whole, every entry a plain name with a 64-digit lower-case
    // digest, or is refused with a reason and no entries.
    std::vector<ManifestEntry> entries;
    std::string error;
    if (ParseProgramManifest(bytes, entries, error)) {
        for (const ManifestEntry& entry : entries)
            FuzzCheck(IsPlainProgramName(entry.name) && entry.digest.size() == 64 &&
                  entry.digest.find_first_not_of("0123456789abcdef") == std::string::npos);
    } else {
        FuzzCheck(!error.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0:
        SettingsStore(bytes);
        break;
    case 1:
        Profile(FuzzInputFile(data + 1, size - 1), size - 1);
        break;
    case 2:
        KeyFile(FuzzInputFile(data + 1, size - 1));
        break;
    case 3:
        Manifest(bytes);
        break;
    default: {
        FileProductVersion version;
        if (!ReadFileProductVersion(FuzzInputFile(data + 1, size - 1), version))
            FuzzCheck(version.high == 0 && version.low == 0);
        break;
    }
    }
    return 0;
}
