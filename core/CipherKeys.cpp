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
    const char* remedy = "\n\nPlease reinstall the program.";
    if (found.empty()) {
        keys.error = "Unable to start: the program's key file \"" + path + "\" is missing." + remedy;
        return keys;
    }
    keys.returnFile = GetPrivateProfileString("Keys", "ReturnFile", "", found);
    keys.textScrambler = GetPrivateProfileString("Keys", "TextScrambler", "", found);
    if (!IsReturnFileKey(keys.returnFile)) {
        keys.error = "Unable to start: the return-file key in \"" + found +
                     "\" is missing or is not 16 letters, digits or punctuation marks." + remedy;
    } else if (!IsTextScramblerKey(keys.textScrambler)) {
        keys.error = "Unable to start: the text key in \"" + found +
                     "\" is missing or is not 10 lower-case letters or digits." + remedy;
    } else {
        keys.ok = true;
        return keys;
    }
    keys.returnFile.clear();
    keys.textScrambler.clear();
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
