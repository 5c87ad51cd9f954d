#include "core/CipherKeys.h"

#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"

#include <mutex>

namespace {

struct Loaded
{
    std::string folder; // the program folder the keys were read from
    std::string returnFile;
    std::string textScrambler;
    std::string error;
    bool ok = false;
};

std::mutex g_mutex;
Loaded g_keys;
bool g_loaded = false;

constexpr char kRemedy[] = "\n\nPlease reinstall the program.";

bool IsReturnFileKey(const std::string& key)
{
    if (key.size() != 16)
        return false;
    for (unsigned char c : key) {
        if (c < 0x21 || c > 0x7E) // letters, digits and punctuation; no blanks
            return false;
    }
    return true;
}

bool IsTextScramblerKey(const std::string& key)
{
    if (key.size() != 10)
        return false;
    for (char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

Loaded Read(const std::string& folder)
{
    Loaded keys;
    keys.folder = folder;
    const std::string path = PathJoin(folder, kCipherKeysFile);
    const std::string found = FindFileNoCase(folder, kCipherKeysFile);
    if (found.empty()) {
        keys.error = "Unable to start: the program's key file \"" + path + "\" is missing." + kRemedy;
        return keys;
    }
    keys.ok = ReadCipherKeyFile(found, keys.returnFile, keys.textScrambler, &keys.error);
    return keys;
}

const Loaded& Current()
{
    const std::string folder = Places::Program();
    if (!g_loaded || g_keys.folder != folder) {
        g_keys = Read(folder);
        g_loaded = true;
    }
    return g_keys;
}

} // namespace

bool ReadCipherKeyFile(const std::string& path, std::string& returnFileKey, std::string& textScramblerKey,
                       std::string* error)
{
    returnFileKey = GetPrivateProfileString("Keys", "ReturnFile", "", path);
    textScramblerKey = GetPrivateProfileString("Keys", "TextScrambler", "", path);
    std::string why;
    if (!IsReturnFileKey(returnFileKey)) {
        why = "Unable to start: the return-file key in \"" + path +
              "\" is missing or is not 16 letters, digits or punctuation marks." + kRemedy;
    } else if (!IsTextScramblerKey(textScramblerKey)) {
        why = "Unable to start: the text key in \"" + path + "\" is missing or is not 10 lower-case letters or digits." +
              kRemedy;
    } else {
        return true;
    }
    returnFileKey.clear();
    textScramblerKey.clear();
    if (error)
        *error = why;
    return false;
}

bool LoadCipherKeys(std::string* error)
{
    std::lock_guard lock(g_mutex);
    const Loaded& keys = Current();
    if (error)
        *error = keys.error;
    return keys.ok;
}

std::string ReturnFileKey()
{
    std::lock_guard lock(g_mutex);
    return Current().returnFile;
}

std::string TextScramblerKey()
{
    std::lock_guard lock(g_mutex);
    return Current().textScrambler;
}

void ForgetCipherKeys()
{
    std::lock_guard lock(g_mutex);
    g_loaded = false;
    g_keys = Loaded{};
}
