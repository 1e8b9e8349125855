// The file system as Windows gives it: one folder handle lists its entries with their kind and
// file number a buffer at a time, and a file costs one open, its reads and a close.
#include "builder/FileTree.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "builder/WholeRead.h"
#include "shared/win32/Win32.h"

namespace brisvane {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // The close's own result: a write is only whole once its handle closed cleanly.
  bool Close() {
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

bool IdOf(HANDLE handle, FileId& id, DWORD& attributes) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return false;
  id = {information.dwVolumeSerialNumber,
        (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
  attributes = information.dwFileAttributes;
  return true;
}

bool IsDotOrDotDot(const wchar_t* name, std::size_t length) {
  return (length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.');
}

EntryKind KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::kFolder;
  return attributes & FILE_ATTRIBUTE_DEVICE ? EntryKind::kOther : EntryKind::kFile;
}

// A link or junction is taken for what it leads to, which only an open of it tells.
FolderEntry FollowedLink(const std::filesystem::path& path) {
  Handle target(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  FolderEntry entry{path, EntryKind::kOther, {}};
  DWORD attributes = 0;
  if (target.IsOpen() && IdOf(target.Get(), entry.id, attributes)) {
    entry.kind = KindOf(attributes);
    return entry;
  }
  const DWORD error = GetLastError();
  entry.link = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? LinkFault::kNowhere
               : error == ERROR_CANT_RESOLVE_FILENAME                         ? LinkFault::kCircle
                                                                              : LinkFault::kUnreadable;
  return entry;
}

// Reads the records of one buffer of a folder's listing; false when one does not fit in it.
bool TakeRecords(const std::filesystem::path& folder, const char* buffer, std::size_t size, FolderListing& listing) {
  constexpr std::size_t kNameAt = offsetof(FILE_ID_BOTH_DIR_INFO, FileName);
  std::size_t at = 0;
  for (;;) {
    if (size - at < kNameAt) return false;
    FILE_ID_BOTH_DIR_INFO record;
    std::memcpy(&record, buffer + at, kNameAt);
    const std::size_t nameBytes = record.FileNameLength;
    if (size - at - kNameAt < nameBytes) return false;
    std::wstring name(nameBytes / sizeof(wchar_t), L'\0');
    std::memcpy(name.data(), buffer + at + kNameAt, name.size() * sizeof(wchar_t));
    if (!IsDotOrDotDot(name.data(), name.size())) {
      const std::filesystem::path path = folder / name;
      listing.entries.push_back(record.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT
                                    ? FollowedLink(path)
                                    : FolderEntry{path, KindOf(record.FileAttributes),
                                                  {listing.id.volume, std::uint64_t(record.FileId.QuadPart)}});
    }
    if (record.NextEntryOffset == 0) return true;
    if (record.NextEntryOffset > size - at) return false;
    at += record.NextEntryOffset;
  }
}

class WindowsFileTree final : public FileTree {
 public:
  bool ListFolder(const std::filesystem::path& folder, FolderListing& listing) override {
    listing.entries.clear();
    Handle dir(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    DWORD attributes = 0;
    if (!dir.IsOpen() || !IdOf(dir.Get(), listing.id, attributes) || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return false;
    }
    FILE_INFO_BY_HANDLE_CLASS part = FileIdBothDirectoryRestartInfo;
    for (;;) {
      if (!GetFileInformationByHandleEx(dir.Get(), part, listing_.get(), kListingBytes)) {
        return GetLastError() == ERROR_NO_MORE_FILES;
      }
      if (!TakeRecords(folder, reinterpret_cast<const char*>(listing_.get()), kListingBytes, listing)) return false;
      part = FileIdBothDirectoryInfo;
    }
  }

  ReadOutcome ReadFile(const std::filesystem::path& file, std::size_t limit, std::string_view& bytes) override {
    Handle handle(CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!handle.IsOpen()) return ReadOutcome::kUnreadable;
    return read_.Read(limit, bytes, [&handle](char* buffer, std::size_t room) {
      DWORD count = 0;
      const DWORD wanted = DWORD(std::min<std::size_t>(room, kMostPerCall));
      return ::ReadFile(handle.Get(), buffer, wanted, &count, nullptr) ? std::ptrdiff_t(count) : -1;
    });
  }

  WriteOutcome WriteNewFile(const std::filesystem::path& file, std::string_view text) override {
    Handle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.IsOpen()) {
      const DWORD error = GetLastError();
      return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? WriteOutcome::kExists
                                                                         : WriteOutcome::kFailed;
    }
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
      DWORD count = 0;
      const DWORD wanted = DWORD(std::min<std::size_t>(text.size() - done, kMostPerCall));
      written = WriteFile(handle.Get(), text.data() + done, wanted, &count, nullptr) && count > 0;
      done += count;
    }
    written = handle.Close() && written;
    if (!written) DeleteFileW(file.c_str());
    return written ? WriteOutcome::kWritten : WriteOutcome::kFailed;
  }

  bool Identify(const std::filesystem::path& file, FileId& id) override {
    Handle handle(CreateFileW(file.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    DWORD attributes = 0;
    return handle.IsOpen() && IdOf(handle.Get(), id, attributes);
  }

  std::unique_ptr<FileTree> ForAnotherThread() override { return std::make_unique<WindowsFileTree>(); }

 private:
  static constexpr std::size_t kMostPerCall = 1 << 30;
  static constexpr DWORD kListingBytes = 64 * 1024;
  // The records are DWORD-aligned within the buffer, so the buffer is too.
  std::unique_ptr<std::uint64_t[]> listing_{new std::uint64_t[kListingBytes / sizeof(std::uint64_t)]};
  WholeRead read_;
};

}  // namespace

FileTree& SystemFileTree() {
  static WindowsFileTree tree;
  return tree;
}

}  // namespace brisvane
