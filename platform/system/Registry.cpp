#include "platform/system/Registry.h"

#include "platform/system/File.h"
#include "platform/system/FileLock.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Value
{
    std::string name; // as first written
    bool isDword = false;
    std::string text;
    uint32_t dword = 0;
    bool operator==(const Value&) const = default;
};

struct Key
{
    std::string path;                    // as first written, with the root prefix
    std::map<std::string, Value> values; // by upper-case name
    bool operator==(const Key&) const = default;
};

using Store = std::map<std::string, Key>; // by upper-case path

const char* RootName(RegRoot root)
{
    switch (root) {
    case RegRoot::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RegRoot::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    default:
        return "HKEY_CURRENT_USER";
    }
}

// "HKEY_CURRENT_USER\Software\X" from a key path with either separator and stray ones.
std::string FullPath(RegRoot root, std::string_view key)
{
    std::string out = RootName(root);
    std::string part;
    for (size_t i = 0; i <= key.size(); ++i) {
        const char c = i < key.size() ? key[i] : '\\';
        if (c == '\\' || c == '/') {
            if (!part.empty())
                out += '\\' + part;
            part.clear();
        } else {
            part += c;
        }
    }
    return out;
}

std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : Cp1252ToUtf8(text)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out;
}

// Reads a quoted text starting at line[pos] == '"'; leaves pos after the closing quote.
bool ReadQuoted(const std::string& line, size_t& pos, std::string& out)
{
    out.clear();
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"') {
            out = Utf8ToCp1252(out);
            return true;
        }
        if (c == '\\' && pos < line.size()) {
            c = line[pos++];
            switch (c) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x':
                if (pos + 2 <= line.size()) {
                    out += static_cast<char>(std::strtol(line.substr(pos, 2).c_str(), nullptr, 16));
                    pos += 2;
                }
                break;
            default:
                out += c;
            }
        } else {
            out += c;
        }
    }
    return false;
}

Store Parse(const std::string& bytes)
{
    Store store;
    Key* current = nullptr;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[' && line.back() == ']') {
            const std::string path = Utf8ToCp1252(line.substr(1, line.size() - 2));
            Key& key = store[MakeUpper(path)];
            if (key.path.empty())
                key.path = path;
            current = &key;
            continue;
        }
        if (!current)
            continue;
        size_t pos = 0;
        Value value;
        if (line[0] == '@') {
            pos = 1;
        } else if (!ReadQuoted(line, pos, value.name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != '=')
            continue;
        ++pos;
        if (line.compare(pos, 6, "dword:") == 0) {
            value.isDword = true;
            value.dword = static_cast<uint32_t>(std::strtoul(line.c_str() + pos + 6, nullptr, 16));
        } else if (!ReadQuoted(line, pos, value.text)) {
            continue;
        }
        current->values[MakeUpper(value.name)] = value;
    }
    return store;
}

std::string Serialize(const Store& store)
{
    std::string out = "; Settings of Brelix 2007 and the programs it works with. Written by the program;\n"
                      "; edit only while no copy of it is running.\n";
    for (const auto& [upper, key] : store) {
        out += "\n[" + Cp1252ToUtf8(key.path) + "]\n";
        for (const auto& [vupper, value] : key.values) {
            out += value.name.empty() ? std::string("@") : "\"" + Escape(value.name) + "\"";
            if (value.isDword) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "dword:%08x", value.dword);
                out += std::string("=") + buf + "\n";
            } else {
                out += "=\"" + Escape(value.text) + "\"\n";
            }
        }
    }
    return out;
}

// The store as last read, and how the file looked then.
struct Cache
{
    std::mutex mutex;
    // Held by a write of the store from before its cache is taken until its file is in
    // place (the cache's mutex is let go meanwhile): the writes of this process come one
    // after another even where the file's lock cannot be had.
    std::mutex writing;
    std::string path;
    Store store;
    struct timespec mtime
    {};
    off_t size = -1;
    ino_t inode = 0;
    bool loaded = false;
    std::string readError; // why the file that is there could not be read
    std::string lastError;
    // Numbers put off until the next write (Registry::SetDwordDeferred), by upper-case
    // key path and value name, for the store at deferredPath.
    struct Deferred
    {
        std::string keyPath; // full, as written
        Value value;
    };
    std::map<std::pair<std::string, std::string>, Deferred> deferred;
    std::string deferredPath;
    int groups = 0; // Registry::WriteGroup objects alive: every Set is put off
    std::set<std::pair<std::string, std::string>> grouped; // the values put off by them
    Store view; // the store with the deferred values in, for the listing reads
} g_cache;

// Forgets values put off for a store that is no longer the one in use; the caller
// holds the mutex.
void DropDeferredOfOtherStore(const std::string& path)
{
    if (!g_cache.deferred.empty() && g_cache.deferredPath != path) {
        g_cache.deferred.clear();
        g_cache.grouped.clear();
    }
}

// Brings the cache up to date with the file; the caller holds the mutex.
void Refresh()
{
    const std::string path = Registry::StorePath();
    struct stat st
    {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (g_cache.loaded && g_cache.path == path) {
        if (!exists && g_cache.size == -1)
            return;
        if (exists && st.st_size == g_cache.size && st.st_ino == g_cache.inode &&
            st.st_mtim.tv_sec == g_cache.mtime.tv_sec && st.st_mtim.tv_nsec == g_cache.mtime.tv_nsec)
            return;
    }
    g_cache.path = path;
    g_cache.loaded = true;
    g_cache.store.clear();
    g_cache.size = -1;
    g_cache.readError.clear();
    if (!exists)
        return;
    // A store that is there but cannot be read (another user's, after a run as root)
    // reads as empty and is never written over; it is read again next time.
    std::string bytes;
    if (!ReadWholeFile(path, bytes, &g_cache.readError)) {
        g_cache.loaded = false;
        return;
    }
    g_cache.store = Parse(bytes);
    g_cache.size = st.st_size;
    g_cache.inode = st.st_ino;
    g_cache.mtime = st.st_mtim;
}

Key& EnsureKey(Store& store, const std::string& full);

// Puts the values put off into store: all of them, or (grouped set) only those a write
// group put off or only the others.
void ApplyDeferred(Store& store, std::optional<bool> grouped = std::nullopt)
{
    for (const auto& [names, deferred] : g_cache.deferred) {
        if (grouped && g_cache.grouped.count(names) != (*grouped ? 1u : 0u))
            continue;
        Value& v = EnsureKey(store, deferred.keyPath).values[names.second];
        if (v.name.empty())
            v.name = deferred.value.name;
        v.isDword = deferred.value.isDword;
        v.text = deferred.value.text;
        v.dword = deferred.value.dword;
    }
}

// A write of the store: change edits the store as read under the lock (false: nothing
// to write). The values put off go in first, so that a change of the same value lands
// after them; they are written when the file is written anyway, or when commitDeferred.
// A change that changes nothing leaves them put off.
template <typename Change> bool Modify(Change change, bool commitDeferred = false)
{
    const std::string path = Registry::StorePath();
    CreateFolders(PathFolder(path));
    // Without the lock the change is still made, once the user has been told (the
    // rule of platform/system/FileLock.h); the message comes before the cache is
    // taken, so a setting written while it is up takes its own turn.
    CFileLock fileLock(path, "your settings");
    fileLock.TellWhenNotLocked();
    std::lock_guard writing(g_cache.writing);
    std::unique_lock lock(g_cache.mutex);
    g_cache.loaded = false; // read again under the lock
    Refresh();
    DropDeferredOfOtherStore(path);
    if (!g_cache.readError.empty()) {
        g_cache.lastError = g_cache.readError;
        g_cache.deferred.clear();
        return false;
    }
    Store updated = g_cache.store;
    std::optional<Store> withDeferred;
    if (!g_cache.deferred.empty()) {
        ApplyDeferred(updated);
        if (!commitDeferred)
            withDeferred = updated;
    }
    if (!change(updated))
        return false;
    if (withDeferred && updated == *withDeferred)
        return true;
    g_cache.deferred.clear();
    g_cache.grouped.clear();
    if (updated == g_cache.store)
        return true;
    // The file is written, and waited for on the disk, without the cache: another
    // thread's reads and put-off values (the main thread's, while the start's writer
    // saves the settings) go on meanwhile and read the store being written. The file's
    // lock keeps every other writer out until the file is in place.
    g_cache.store = updated;
    const std::string text = Serialize(updated);
    lock.unlock();
    std::string error;
    const bool written = WriteFileAtomically(path, text, &error);
    lock.lock();
    g_cache.lastError = written ? std::string() : error;
    g_cache.loaded = false; // the file as it is now, written or not
    Refresh();
    return written;
}

Key& EnsureKey(Store& store, const std::string& full)
{
    // Every parent exists as a key of its own, as in the registry.
    size_t pos = full.find('\\');
    while (pos != std::string::npos) {
        const std::string parent = full.substr(0, pos);
        Key& key = store[MakeUpper(parent)];
        if (key.path.empty())
            key.path = parent;
        pos = full.find('\\', pos + 1);
    }
    Key& key = store[MakeUpper(full)];
    if (key.path.empty())
        key.path = full;
    return key;
}

const Value* FindValue(RegRoot root, std::string_view key, std::string_view value)
{
    Refresh();
    const std::string upper = MakeUpper(FullPath(root, key));
    if (!g_cache.deferred.empty()) {
        DropDeferredOfOtherStore(Registry::StorePath());
        const auto d = g_cache.deferred.find({upper, MakeUpper(value)});
        if (d != g_cache.deferred.end())
            return &d->second.value;
    }
    const auto it = g_cache.store.find(upper);
    if (it == g_cache.store.end())
        return nullptr;
    const auto v = it->second.values.find(MakeUpper(value));
    return v == it->second.values.end() ? nullptr : &v->second;
}

// The store as this process sees it: the file's, with the values put off in it.
const Store& CurrentStore()
{
    Refresh();
    DropDeferredOfOtherStore(Registry::StorePath());
    if (g_cache.deferred.empty())
        return g_cache.store;
    g_cache.view = g_cache.store;
    ApplyDeferred(g_cache.view);
    return g_cache.view;
}

} // namespace

std::string Registry::RewriteStoreText(std::string_view bytes)
{
    return Serialize(Parse(std::string(bytes)));
}

std::string Registry::StorePath()
{
    return PathJoin(Places::Config(), "registry.txt");
}

std::string Registry::LastError()
{
    std::lock_guard lock(g_cache.mutex);
    return g_cache.lastError;
}

std::optional<std::string> Registry::GetString(RegRoot root, std::string_view key, std::string_view value)
{
    std::lock_guard lock(g_cache.mutex);
    const Value* v = FindValue(root, key, value);
    if (!v || v->isDword)
        return std::nullopt;
    return v->text;
}

std::optional<uint32_t> Registry::GetDword(RegRoot root, std::string_view key, std::string_view value)
{
    std::lock_guard lock(g_cache.mutex);
    const Value* v = FindValue(root, key, value);
    if (!v || !v->isDword)
        return std::nullopt;
    return v->dword;
}

namespace {

// Puts a value off for the next write (a number or a string); the caller holds the mutex.
void PutOff(RegRoot root, std::string_view key, std::string_view value, const Value& data)
{
    const std::string path = Registry::StorePath();
    DropDeferredOfOtherStore(path);
    g_cache.deferredPath = path;
    const std::string full = FullPath(root, key);
    auto& deferred = g_cache.deferred[{MakeUpper(full), MakeUpper(value)}];
    // Names stay as first written, as in the store.
    if (deferred.keyPath.empty()) {
        deferred.keyPath = full;
        deferred.value.name = value;
    }
    deferred.value.isDword = data.isDword;
    deferred.value.text = data.text;
    deferred.value.dword = data.dword;
}

// True (and the value put off) while a write group is alive.
bool PutOffInGroup(RegRoot root, std::string_view key, std::string_view value, const Value& data)
{
    std::lock_guard lock(g_cache.mutex);
    if (g_cache.groups == 0)
        return false;
    PutOff(root, key, value, data);
    g_cache.grouped.insert({MakeUpper(FullPath(root, key)), MakeUpper(value)});
    return true;
}

// True when the value already holds data as this process reads it (the file's, with
// what is put off in it, or the store being written) and the file's lock works: such a
// write would change nothing and need not wait for the lock, which another writer may
// hold while it waits for the disk (the start's writer, while the main thread writes a
// setting that every start writes the same). A lock the file system refuses is left to
// the write, which tells the user (with whatever else goes unprotected then).
template <typename Same> bool AlreadyHolds(RegRoot root, std::string_view key, std::string_view value, Same same)
{
    {
        std::lock_guard lock(g_cache.mutex);
        const Value* v = FindValue(root, key, value);
        if (!v || !g_cache.readError.empty() || !same(*v))
            return false;
    }
    return FileLockWorks(Registry::StorePath());
}

} // namespace

bool Registry::SetString(RegRoot root, std::string_view key, std::string_view value, std::string_view data)
{
    Value text;
    text.text = data;
    if (PutOffInGroup(root, key, value, text))
        return true;
    if (AlreadyHolds(root, key, value, [&](const Value& v) { return !v.isDword && v.text == data; }))
        return true;
    return Modify([&](Store& store) {
        Key& k = EnsureKey(store, FullPath(root, key));
        Value& v = k.values[MakeUpper(value)];
        if (v.name.empty() && !value.empty())
            v.name = value;
        v.isDword = false;
        v.dword = 0;
        v.text = data;
        return true;
    });
}

bool Registry::SetDword(RegRoot root, std::string_view key, std::string_view value, uint32_t data)
{
    Value number;
    number.isDword = true;
    number.dword = data;
    if (PutOffInGroup(root, key, value, number))
        return true;
    if (AlreadyHolds(root, key, value, [&](const Value& v) { return v.isDword && v.dword == data; }))
        return true;
    return Modify([&](Store& store) {
        Key& k = EnsureKey(store, FullPath(root, key));
        Value& v = k.values[MakeUpper(value)];
        if (v.name.empty() && !value.empty())
            v.name = value;
        v.isDword = true;
        v.text.clear();
        v.dword = data;
        return true;
    });
}

void Registry::SetDwordDeferred(RegRoot root, std::string_view key, std::string_view value, uint32_t data)
{
    std::lock_guard lock(g_cache.mutex);
    Value number;
    number.isDword = true;
    number.dword = data;
    PutOff(root, key, value, number);
}

bool Registry::CommitDeferred()
{
    {
        std::lock_guard lock(g_cache.mutex);
        DropDeferredOfOtherStore(StorePath());
        if (g_cache.deferred.empty())
            return true;
    }
    return Modify([](Store&) { return true; }, true);
}

Registry::WriteGroup::WriteGroup()
{
    std::lock_guard lock(g_cache.mutex);
    ++g_cache.groups;
}

Registry::WriteGroup::~WriteGroup()
{
    End();
}

bool Registry::WriteGroup::End()
{
    if (!m_open)
        return true;
    m_open = false;
    {
        std::lock_guard lock(g_cache.mutex);
        if (--g_cache.groups > 0 || g_cache.grouped.empty())
            return true;
        // Values that change nothing are not written, as a write of each alone would
        // not be; numbers put off by SetDwordDeferred stay put off then.
        Refresh();
        DropDeferredOfOtherStore(StorePath());
        Store without = g_cache.store;
        ApplyDeferred(without, false);
        Store with = without;
        ApplyDeferred(with, true);
        if (with == without) {
            for (const auto& names : g_cache.grouped)
                g_cache.deferred.erase(names);
            g_cache.grouped.clear();
            return true;
        }
    }
    return CommitDeferred();
}

bool Registry::CreateKey(RegRoot root, std::string_view key)
{
    return Modify([&](Store& store) {
        EnsureKey(store, FullPath(root, key));
        return true;
    });
}

bool Registry::DeleteValue(RegRoot root, std::string_view key, std::string_view value)
{
    {
        // A value the store does not have (nor a write put off) is not there to delete:
        // the file is neither locked nor read again for it, nor its folder made.
        std::lock_guard lock(g_cache.mutex);
        if (!FindValue(root, key, value) && g_cache.readError.empty())
            return false;
    }
    return Modify([&](Store& store) {
        const auto it = store.find(MakeUpper(FullPath(root, key)));
        return it != store.end() && it->second.values.erase(MakeUpper(value)) > 0;
    });
}

bool Registry::DeleteKey(RegRoot root, std::string_view key)
{
    return Modify([&](Store& store) {
        const std::string upper = MakeUpper(FullPath(root, key));
        if (!store.contains(upper))
            return false;
        for (auto it = store.begin(); it != store.end();) {
            if (it->first == upper || it->first.starts_with(upper + "\\"))
                it = store.erase(it);
            else
                ++it;
        }
        return true;
    });
}

bool Registry::UpdateStrings(RegRoot root, std::string_view key,
                             const std::function<void(std::map<std::string, std::string>& texts)>& change)
{
    return Modify([&](Store& store) {
        const std::string full = FullPath(root, key);
        const auto found = store.find(MakeUpper(full));
        std::map<std::string, std::string> before;
        if (found != store.end())
            for (const auto& [upper, v] : found->second.values)
                if (!v.isDword)
                    before[v.name] = v.text;
        std::map<std::string, std::string> texts = before;
        change(texts);
        if (texts == before)
            return true;
        Key& k = EnsureKey(store, full);
        for (const auto& [name, text] : before)
            if (!texts.contains(name))
                k.values.erase(MakeUpper(name));
        for (const auto& [name, text] : texts) {
            Value& v = k.values[MakeUpper(name)];
            if (v.name.empty())
                v.name = name;
            v.isDword = false;
            v.dword = 0;
            v.text = text;
        }
        return true;
    });
}

bool Registry::KeyExists(RegRoot root, std::string_view key)
{
    std::lock_guard lock(g_cache.mutex);
    return CurrentStore().contains(MakeUpper(FullPath(root, key)));
}

std::vector<std::string> Registry::SubKeys(RegRoot root, std::string_view key)
{
    std::lock_guard lock(g_cache.mutex);
    const Store& store = CurrentStore();
    const std::string prefix = MakeUpper(FullPath(root, key)) + "\\";
    std::vector<std::string> names;
    for (const auto& [upper, k] : store) {
        if (upper.starts_with(prefix) && upper.find('\\', prefix.size()) == std::string::npos)
            names.push_back(k.path.substr(prefix.size()));
    }
    return names;
}

std::vector<std::string> Registry::ValueNames(RegRoot root, std::string_view key)
{
    std::lock_guard lock(g_cache.mutex);
    const Store& store = CurrentStore();
    std::vector<std::string> names;
    const auto it = store.find(MakeUpper(FullPath(root, key)));
    if (it != store.end()) {
        for (const auto& [upper, v] : it->second.values)
            names.push_back(v.name);
    }
    return names;
}
