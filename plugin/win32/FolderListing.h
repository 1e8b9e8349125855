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

// A directory whatever path or link reaches it: its volume and its file index there.
struct FolderId {
  std::uint32_t volumeSerial;
  std::uint32_t fileIndexHigh;
  std::uint32_t fileIndexLow;
};
inline bool operator<(const FolderId& a, const FolderId& b) {
  if (a.volumeSerial != b.volumeSerial) return a.volumeSerial < b.volumeSerial;
  if (a.fileIndexHigh != b.fileIndexHigh) return a.fileIndexHigh < b.fileIndexHigh;
  return a.fileIndexLow < b.fileIndexLow;
}
inline bool operator==(const FolderId& a, const FolderId& b) { return !(a < b) && !(b < a); }

// False when the directory cannot be opened.
bool FolderIdentity(const std::string& folder, FolderId& identity);

}  // namespace brisvane
