// The file system as Linux gives it: a folder's entries carry their kind and file number, so a
// listing costs no call per file, and a file costs one open relative to its folder, the check of
// what it is, one read for a file that fits the buffer, and a close.
#include "builder/FileTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "builder/WholeRead.h"
#include "shared/posix/OpenRegularFile.h"

namespace brisvane {
namespace {

FileId IdOf(const struct stat& status) { return {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)}; }

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The folder of the file read last stays open, so that the next file of the same folder, as most
// are, opens by its name alone instead of the system walking its whole path again.
class LastFolder {
 public:
  LastFolder() = default;
  LastFolder(const LastFolder&) = delete;
  LastFolder& operator=(const LastFolder&) = delete;
  ~LastFolder() { Close(); }

  // The descriptor to open file at, and in name what to open there: the file's name in its
  // folder, or its whole path where its folder cannot be opened.
  int For(const std::string& file, const char*& name) {
    name = file.c_str();
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0) return AT_FDCWD;
    const std::string_view folder(file.data(), slash);
    if (descriptor_ < 0 || folder != path_) {
      Close();
      path_.assign(folder);
      descriptor_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (descriptor_ < 0) return AT_FDCWD;
    }
    name += slash + 1;
    return descriptor_;
  }

 private:
  void Close() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
  }

  std::string path_;
  int descriptor_ = -1;
};

// Why an entry could not be followed, when it is a link at all.
LinkFault LinkFaultOf(int folder, const char* name, int error) {
  struct stat status;
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(status.st_mode)) return LinkFault::kNone;
  if (error == ENOENT || error == ENOTDIR) return LinkFault::kNowhere;
  return error == ELOOP ? LinkFault::kCircle : LinkFault::kUnreadable;
}

class PosixFileTree final : public FileTree {
 public:
  bool ListFolder(const std::filesystem::path& folder, FolderListing& listing) override {
    listing.entries.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    struct stat status;
    if (fstat(dirfd(dir), &status) != 0) {
      closedir(dir);
      return false;
    }
    listing.id = IdOf(status);
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(dir);
      if (!entry) break;
      if (IsDotOrDotDot(entry->d_name)) continue;
      FolderEntry found{folder / entry->d_name, EntryKind::kOther, {listing.id.volume, std::uint64_t(entry->d_ino)}};
      switch (entry->d_type) {
        case DT_DIR:
          found.kind = EntryKind::kFolder;
          break;
        case DT_REG:
          found.kind = EntryKind::kFile;
          break;
        case DT_LNK:
        case DT_UNKNOWN:
          if (fstatat(dirfd(dir), entry->d_name, &status, 0) == 0) {
            found.kind = S_ISREG(status.st_mode)   ? EntryKind::kFile
                         : S_ISDIR(status.st_mode) ? EntryKind::kFolder
                                                   : EntryKind::kOther;
            found.id = IdOf(status);
          } else {
            found.link = LinkFaultOf(dirfd(dir), entry->d_name, errno);
          }
          break;
        default:
          break;
      }
      listing.entries.push_back(std::move(found));
    }
    const bool whole = errno == 0;
    closedir(dir);
    return whole;
  }

  ReadOutcome ReadFile(const std::filesystem::path& file, std::size_t limit, std::string_view& bytes) override {
    const char* name = nullptr;
    const int folder = lastFolder_.For(file.native(), name);
    std::uint64_t size = 0;
    const int fd = OpenRegularFileForReadingAt(folder, name, size);
    if (fd < 0) return ReadOutcome::kUnreadable;
    const ReadOutcome outcome = read_.Read(limit, size, bytes, [fd](char* buffer, std::size_t room) {
      for (;;) {
        const ssize_t count = read(fd, buffer, room);
        if (count >= 0 || errno != EINTR) return std::ptrdiff_t(count);
      }
    });
    close(fd);
    return outcome;
  }

  WriteOutcome WriteNewFile(const std::filesystem::path& file, std::string_view text) override {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno == EEXIST ? WriteOutcome::kExists : WriteOutcome::kFailed;
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
      const ssize_t count = write(fd, text.data() + done, text.size() - done);
      if (count < 0 && errno == EINTR) continue;
      written = count > 0;
      if (written) done += std::size_t(count);
    }
    written = close(fd) == 0 && written;
    if (!written) unlink(file.c_str());
    return written ? WriteOutcome::kWritten : WriteOutcome::kFailed;
  }

  bool Identify(const std::filesystem::path& file, FileId& id) override {
    struct stat status;
    if (stat(file.c_str(), &status) != 0) return false;
    id = IdOf(status);
    return true;
  }

  std::unique_ptr<FileTree> ForAnotherThread() override { return std::make_unique<PosixFileTree>(); }

 private:
  WholeRead read_;
  LastFolder lastFolder_;
};

}  // namespace

FileTree& SystemFileTree() {
  static PosixFileTree tree;
  return tree;
}

}  // namespace brisvane
