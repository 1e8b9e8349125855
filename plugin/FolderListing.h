#pragma once
// The folder-listing edge: entries of one folder in the order the file system yields them.
#include <cstdint>
#include <functional>
#include <string>

namespace brisvane {

struct FolderEntry {
  std::string name;
  bool isDirectory;
};

// Visits the entries matching folder + "*.*" until visit returns false. False when the
// listing cannot be opened.
bool ListFolder(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit);

// Identifies a directory whatever path or link reaches it; false when it cannot be opened.
bool FolderIdentity(const std::string& folder, std::uint64_t& identity);

}  // namespace brisvane
