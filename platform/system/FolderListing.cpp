/*
 * Keeps a folder's regular files in a map from upper-cased name to the real names, so that Find
 * needs one lookup. Refresh must run before Find can answer, and rebuilds the map when the
 * folder's time has moved or the last listing was made too soon after a change.
 */
#include "platform/system/FolderListing.h"

#include "platform/system/Path.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <chrono>

namespace fs = std::filesystem;

CFolderListing::CFolderListing(std::string folder) : m_folder(std::move(folder)) {}

void CFolderListing::Refresh()
{
    const std::string where = m_folder.empty() ? "." : m_folder;
    std::error_code ec;
    // Taken before the listing, so that a change made while it runs can show as a newer time at
    // the next Refresh.
    const fs::file_time_type modified = fs::last_write_time(where, ec);
    if (ec) {
        m_listed = false;
        m_byUpperName.clear();
        return;
    }
    if (m_listed && m_settled && modified == m_modified)
        return;
    m_byUpperName.clear();
    for (fs::directory_iterator entry(where, ec), end; !ec && entry != end; entry.increment(ec)) {
        std::error_code kind;
        if (!entry->is_regular_file(kind))
            continue;
        const std::string name = entry->path().filename().string();
        m_byUpperName[MakeUpper(name)].push_back(name);
    }
    m_listed = true;
    m_modified = modified;
    m_settled = fs::file_time_type::clock::now() - modified > std::chrono::seconds(1);
}

std::string CFolderListing::Find(std::string_view name) const
{
    const auto found = m_byUpperName.find(MakeUpper(name));
    if (found == m_byUpperName.end())
        return {};
    const std::vector<std::string>& names = found->second;
    const auto exact = std::find(names.begin(), names.end(), name);
    return PathJoin(m_folder, exact != names.end() ? *exact : names.front());
}
