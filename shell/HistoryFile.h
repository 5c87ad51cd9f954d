#pragma once
// The navigation history in the return file, entry "AppFinal07History": the entries,
// oldest first, then one 0 byte. Per entry: kind and report id (one byte each), caption
// and module name (texts ended by a NUL), then by kind: an 8-byte locator (kinds 1 and
// 4); the locator and the relation as a 32-bit int (kind 64); the page (kind 2: the
// record's compiled flag, then its stop flag, then revisited, closed, branch, history id
// and reopened as 32-bit ints, the 8-byte locator, then parent, script, question and
// form name as texts); nothing for a report (kind 32). Numbers are little-endian; a
// locator is module index and category (a byte each), then form, copy and field (16
// bits each).
//
// The reader works inside the entry's size: a record cut short, a text without its NUL
// or an unknown kind ends the list (what came before it is kept); texts are cut at
// kMaxHistoryText bytes, and only the newest kMaxHistoryEntries entries are kept.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CHistoryItem;

inline constexpr char kNavigationHistoryEntry[] = "AppFinal07History";
inline constexpr int kMaxHistoryEntries = 100;
inline constexpr size_t kMaxHistoryText = 1024;

std::string EncodeNavigationHistory(const std::vector<std::unique_ptr<CHistoryItem>>& history);
std::vector<std::unique_ptr<CHistoryItem>> DecodeNavigationHistory(const void* bytes, size_t size);

// The caption a report entry shows: its fixed title for reports 1 and 2, else the stored
// caption.
std::string ReportCaption(int reportId, const std::string& stored);
