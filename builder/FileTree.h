#pragma once
// What codelist-build asks of the file system: the entries of one folder, the whole of one file,
// a new file written whole, and who a file is. The program uses the system's own; tests put
// failures where the system gives none (a test run as root reads every folder).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace brisvane {

// One file or folder whatever the path that leads to it: device and file number. A file system
// that numbers no files gives 0, which tells nothing.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool Known() const { return index != 0; }
  friend bool operator==(const FileId& a, const FileId& b) { return a.volume == b.volume && a.index == b.index; }
  friend bool operator<(const FileId& a, const FileId& b) {
    return a.volume != b.volume ? a.volume < b.volume : a.index < b.index;
  }
};

enum class EntryKind { kFolder, kFile, kOther };

// Why a link was not followed: what it leads to is missing, the links lead round in a circle, or
// the system would not say what it leads to.
enum class LinkFault { kNone, kNowhere, kCircle, kUnreadable };

// A link counts as what it leads to, a folder as much as a file: the walk enters a folder once
// whatever the path to it, so no link leads it round in a circle.
struct FolderEntry {
  std::filesystem::path path;
  EntryKind kind = EntryKind::kOther;
  FileId id;  // of what a file entry names, a link followed; folders are identified by their listing
  LinkFault link = LinkFault::kNone;  // kOther: a link that could not be followed
};

struct FolderListing {
  FileId id;  // the folder's own
  std::vector<FolderEntry> entries;  // every entry but "." and "..", in the system's order
};

enum class ReadOutcome { kRead, kUnreadable, kOverSizeLimit };

enum class WriteOutcome { kWritten, kExists, kFailed };

class FileTree {
 public:
  virtual ~FileTree() = default;
  // False when folder is no folder or its listing fell short.
  virtual bool ListFolder(const std::filesystem::path& folder, FolderListing& listing) = 0;
  // The whole of a regular file, at most limit bytes; bytes stay valid until the next read. A
  // path that has become a pipe or a device since it was listed is unreadable, never waited on.
  virtual ReadOutcome ReadFile(const std::filesystem::path& file, std::size_t limit, std::string_view& bytes) = 0;
  // A new file holding text, never one that exists already, link or not; nothing is left of it
  // when the write fails.
  virtual WriteOutcome WriteNewFile(const std::filesystem::path& file, std::string_view text) = 0;
  // False when nothing is there.
  virtual bool Identify(const std::filesystem::path& file, FileId& id) = 0;
  // A tree of its own for a thread that reads beside this one; nothing where the reads stay on
  // one thread.
  virtual std::unique_ptr<FileTree> ForAnotherThread() { return nullptr; }
};

FileTree& SystemFileTree();

}  // namespace brisvane
