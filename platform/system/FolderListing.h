#pragma once
// CFolderListing: the files of one folder by name, without regard to case, as last
// listed. Find answers from the listing alone, without going to the disk, so a folder
// asked about again and again (the interview's text scripts, for every question a page
// tests) costs nothing; Refresh looks at the folder's modification time (one call to the
// system) and lists it again when the folder has changed since (a file added, removed or
// renamed). A listing made within a second of the folder's last change is made again at
// the next Refresh whatever the time says: the folder's clock ticks coarsely, and a file
// added in the same tick would not move it.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CFolderListing
{
public:
    explicit CFolderListing(std::string folder);

    const std::string& Folder() const { return m_folder; }
    void Refresh();
    // The path of the file (or link to one) named name in the folder, as the folder
    // names it; the exact name wins over one that differs in case. "" when there is none
    // (or the folder was never listed).
    std::string Find(std::string_view name) const;

private:
    std::string m_folder;
    bool m_listed = false;
    bool m_settled = false; // listed long enough after the folder's last change
    std::filesystem::file_time_type m_modified;
    std::unordered_map<std::string, std::vector<std::string>> m_byUpperName; // upper case -> as named
};
