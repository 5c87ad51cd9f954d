#include "online/ProgramManifest.h"

#include "core/HostShell.h"
#include "core/LogFile.h"
#include "platform/system/Crypto.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/system/Text.h"

#include <sstream>

namespace {

// Programs are a few megabytes; anything far larger is not one of ours.
constexpr size_t kLargestProgram = size_t(256) << 20;

std::string Hex(const Sha256Digest& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : digest) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

} // namespace

std::string ManifestDigest(const std::string& fileName)
{
    std::string bytes;
    if (!ReadWholeFile(PathJoin(Places::Program(), kProgramManifest), bytes, nullptr, 1 << 20))
        return {};
    return ManifestDigestIn(bytes, fileName);
}

std::string ManifestDigestIn(std::string_view manifest, const std::string& fileName)
{
    std::istringstream lines{std::string(manifest)};
    for (std::string line; std::getline(lines, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // A digest is 64 hexadecimal digits; a line with anything else there lists nothing.
        const size_t blank = line.find_first_of(" \t");
        if (blank != 64 || line.find_first_not_of("0123456789abcdefABCDEF") < blank)
            continue;
        if (EqualsNoCase(Trim(line.substr(blank)), fileName))
            return MakeLower(line.substr(0, 64));
    }
    return {};
}

std::string FileDigest(const std::string& path)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, nullptr, kLargestProgram))
        return {};
    return Hex(Sha256(bytes));
}

StartedProgram StartVerifiedProgram(const std::string& fileName, const std::vector<std::string>& args)
{
    StartedProgram result;
    const std::string path = FindFileNoCase(Places::Program(), fileName);
    if (path.empty() || !FileExists(path)) {
        result.error = "Unable to find file: " + PathToText(PathJoin(Places::Program(), fileName)) +
                       ".\r\n\r\nPlease re-install Brelix.";
        return result;
    }
    const std::string expected = ManifestDigest(PathFileName(path));
    if (expected.empty() || FileDigest(path) != expected) {
        HostShell().Log(kLogError,
                        "Refused to run " + PathToText(path) + ": its checksum does not match " + kProgramManifest);
        result.error = "Unable to run " + PathToText(path) +
                       ": the file is not the one installed with Brelix.\r\n\r\nPlease re-install Brelix.";
        return result;
    }
    const ProcessResult process = StartProgram(AbsolutePath(path), args);
    result.started = process.started;
    result.processId = process.processId;
    if (!process.started)
        result.error = process.error + ".";
    return result;
}
