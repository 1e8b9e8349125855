// A collection of the size a player brings: 2,000 cheat files, a third of each kind, 22,000 cheats
// in all, written to a temp folder at start. The whole program (its command line, the listing,
// read, conversion and sort, the database written, its backup kept and the rename) is timed in
// turns with the least any such program does: list the same folders, read every file whole and
// write the bytes read to one file, once. Goal: within 1.3x of that floor, natively and in the
// shipped Windows build under Wine (the same source builds both), with the files in the cache
// and, natively, with every file dropped from it before each call. Natively the floor is also
// timed with each file opened as codelist-build opens it, which tells the cost of those checks
// apart from the program's own work.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "shared/win32/Win32.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "shared/posix/OpenRegularFile.h"
#endif

#include "bench/native/Rounds.h"
#include "builder/CodeListCommand.h"

namespace {

namespace fs = std::filesystem;
using namespace brisvane;
using namespace brisvane::bench;

constexpr int kFiles = 2000;
constexpr int kCheatsPerFile = 11;
constexpr int kPairsPerCheat = 3;
// Widened to size_t before multiplying: 2000 * 11 = 22000, the number main looks for in the
// build's output.
constexpr std::size_t kTotalCheats = std::size_t(kFiles) * kCheatsPerFile;

// One code pair as text, with the caller's separator between address and value. Cheat and pair add
// at most 10 * 8 + 2 = 82, less than the 256 between files, so no two pairs in the collection
// share an address. File 1, cheat 2, pair 1 gives 256 + 16 + 1 = 0x111 and 2 * 37 + 1 = 0x4B, so
// "80000111 004B" with a blank.
std::string Pair(int file, int cheat, int pair, const char* between) {
  char text[32];
  std::snprintf(text, sizeof text, "80%06X%s%04X", (file * 256 + cheat * 8 + pair) & 0x1FFFFF, between,
                (cheat * 37 + pair) & 0xFFFF);
  return text;
}

// The same "+" joins address to value and pair to pair, so three pairs become one run of six
// numbers. Cheats 0, 4 and 8 are enabled.
std::string LibretroFile(int file) {
  std::string text = "cheats = " + std::to_string(kCheatsPerFile) + "\r\n\r\n";
  for (int cheat = 0; cheat < kCheatsPerFile; ++cheat) {
    const std::string k = "cheat" + std::to_string(cheat);
    text += k + "_desc = \"Cheat number " + std::to_string(cheat) + " of game " + std::to_string(file) + "\"\r\n";
    text += k + "_code = \"";
    for (int pair = 0; pair < kPairsPerCheat; ++pair) text += (pair ? "+" : "") + Pair(file, cheat, pair, "+");
    text += "\"\r\n" + k + "_enable = " + (cheat % 4 == 0 ? "true" : "false") + "\r\n\r\n";
  }
  return text;
}

// Lines end in a bare LF here, unlike the other two kinds. The star falls on the cheats that
// LibretroFile enables.
std::string PcsxReloadedFile(int file) {
  std::string text;
  for (int cheat = 0; cheat < kCheatsPerFile; ++cheat) {
    text += std::string(cheat % 4 == 0 ? "[*" : "[") + "Cheat number " + std::to_string(cheat) + "]\n";
    for (int pair = 0; pair < kPairsPerCheat; ++pair) text += Pair(file, cheat, pair, " ") + "\n";
  }
  return text;
}

// Names stand bare, without quotes, brackets or an on/off mark; the title is set off by a blank
// line.
std::string PlainListFile(int file) {
  std::string text = "Codes for game " + std::to_string(file) + "\r\n\r\n";
  for (int cheat = 0; cheat < kCheatsPerFile; ++cheat) {
    text += "Cheat number " + std::to_string(cheat) + "\r\n";
    for (int pair = 0; pair < kPairsPerCheat; ++pair) text += Pair(file, cheat, pair, " ") + "\r\n";
  }
  return text;
}

class GeneratedCollection {
 public:
  GeneratedCollection() {
    folder_ = UniqueTempPath("codelist-build-bench");
    fs::remove_all(folder_);
    const char* kinds[] = {"libretro", "pcsxr", "lists"};
    for (const char* kind : kinds) fs::create_directories(folder_ / kind);
    for (int file = 0; file < kFiles; ++file) {
      char name[64];
      std::snprintf(name, sizeof name, "Generated Adventure %04d.cht", (file * 7919) % kFiles);
      const int kind = file % 3;
      const fs::path path = folder_ / kinds[kind] / name;
      std::ofstream(path, std::ios::binary)
          << (kind == 0 ? LibretroFile(file) : kind == 1 ? PcsxReloadedFile(file) : PlainListFile(file));
      files_.push_back(path);
      bytes_ += fs::file_size(path);
    }
    output_ = UniqueTempPath("codelist-build-bench-CODELIST.TXT");
  }
  ~GeneratedCollection() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    fs::remove(output_, ignored);
  }
  const fs::path& Folder() const { return folder_; }
  const fs::path& Output() const { return output_; }
  const std::vector<fs::path>& Files() const { return files_; }
  std::uintmax_t Bytes() const { return bytes_; }

 private:
  fs::path folder_;
  fs::path output_;
  std::vector<fs::path> files_;
  std::uintmax_t bytes_ = 0;
};

const GeneratedCollection& Collection() {
  static const GeneratedCollection collection;
  return collection;
}

// The floor: the system's own listing, each file opened, read to its end into one buffer and
// closed, the bytes read gathered and written to one file with one write.
struct FloorBuffers {
  std::vector<char> chunk = std::vector<char>(64 * 1024);
  std::vector<char> bytes;  // reserved for the whole collection
};

#ifdef _WIN32
void ReadEveryFile(const std::wstring& folder, FloorBuffers& buffers) {
  WIN32_FIND_DATAW found;
  HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ReadEveryFile(path, buffers);
      continue;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    DWORD count = 0;
    while (ReadFile(file, buffers.chunk.data(), DWORD(buffers.chunk.size()), &count, nullptr) && count > 0) {
      buffers.bytes.insert(buffers.bytes.end(), buffers.chunk.data(), buffers.chunk.data() + count);
    }
    CloseHandle(file);
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
}

std::size_t ReadAndWrite(const fs::path& folder, const fs::path& output, FloorBuffers& buffers) {
  buffers.bytes.clear();
  ReadEveryFile(folder.wstring(), buffers);
  HANDLE file = CreateFileW(output.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  WriteFile(file, buffers.bytes.data(), DWORD(buffers.bytes.size()), &written, nullptr);
  CloseHandle(file);
  return written == buffers.bytes.size() ? written : 0;
}

constexpr bool kChecksItsOpens = false;
std::size_t ReadCheckedAndWrite(const fs::path&, const fs::path&, FloorBuffers&) { return 0; }

// A Windows program cannot drop files from the cache of the system Wine runs on.
constexpr bool kCanDropCache = false;
void DropFromCache(const std::vector<fs::path>&) {}
#else
int OpenToRead(const char* path) { return open(path, O_RDONLY); }

void ReadEveryFile(const fs::path& folder, FloorBuffers& buffers, int (*openFile)(const char*)) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const fs::path path = folder / name;
    if (entry->d_type == DT_DIR) {
      ReadEveryFile(path, buffers, openFile);
      continue;
    }
    const int fd = openFile(path.c_str());
    if (fd < 0) continue;
    for (ssize_t count; (count = read(fd, buffers.chunk.data(), buffers.chunk.size())) > 0;) {
      buffers.bytes.insert(buffers.bytes.end(), buffers.chunk.data(), buffers.chunk.data() + count);
    }
    close(fd);
  }
  closedir(dir);
}

std::size_t ReadAndWrite(const fs::path& folder, const fs::path& output, FloorBuffers& buffers,
                         int (*openFile)(const char*) = OpenToRead) {
  buffers.bytes.clear();
  ReadEveryFile(folder, buffers, openFile);
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return 0;
  const ssize_t written = write(fd, buffers.bytes.data(), buffers.bytes.size());
  close(fd);
  return written == ssize_t(buffers.bytes.size()) ? std::size_t(written) : 0;
}

// The floor with each file opened as codelist-build opens it (never waiting on a pipe, a file
// that is no regular file refused, its no-wait flag cleared): what those checks cost alone.
constexpr bool kChecksItsOpens = true;
std::size_t ReadCheckedAndWrite(const fs::path& folder, const fs::path& output, FloorBuffers& buffers) {
  return ReadAndWrite(folder, output, buffers, OpenRegularFileForReading);
}

constexpr bool kCanDropCache = true;
// Every file's pages out of the cache, as after a restart: the next read comes from the disk.
void DropFromCache(const std::vector<fs::path>& files) {
  for (const fs::path& path : files) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) continue;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
}
#endif

}  // namespace

int main() {
  const GeneratedCollection& collection = Collection();
  const std::vector<std::string> arguments = {collection.Folder().u8string(), "-o", collection.Output().u8string(),
                                              "--force"};
  bool complete = true;
  const auto build = [&] {
    std::ostringstream out;
    std::ostringstream err;
    complete = complete && RunCodeListBuild(arguments, out, err) == kBuildDone &&
               out.str().find(", " + std::to_string(kTotalCheats) + " cheats\n") != std::string::npos;
  };
  const fs::path floorOutput = UniqueTempPath("codelist-build-bench-floor.txt");
  FloorBuffers buffers;
  buffers.bytes.reserve(std::size_t(collection.Bytes()));
  bool everyByte = true;
  const auto floor = [&] { everyByte = ReadAndWrite(collection.Folder(), floorOutput, buffers) == collection.Bytes() && everyByte; };
  constexpr double kGoal = 1.3;
  char workload[64];
  std::snprintf(workload, sizeof workload, "%d files, %zu cheats", kFiles, kTotalCheats);
  std::printf("codelist-build (%s build), the whole program against reading the files and writing their bytes:\n",
              sizeof(void*) == 4 ? "i686" : "native");
  bool everyCheckedByte = true;
  const auto checkedFloor = [&] {
    everyCheckedByte = ReadCheckedAndWrite(collection.Folder(), floorOutput, buffers) == collection.Bytes() &&
                       everyCheckedByte;
  };
  std::vector<Contender> warm = {{"codelist-build", build}, {"read and write", floor}};
  if (kChecksItsOpens) warm.push_back({"the same, opens checked", checkedFloor});
  TimeInRounds(warm);
  std::vector<Contender> cold(warm.begin(), warm.begin() + 2);
  if (kCanDropCache) TimeEachOnceInRounds(cold, 9, [&] { DropFromCache(collection.Files()); });
  std::error_code ignored;
  fs::remove(floorOutput, ignored);
  fs::remove(collection.Output().u8string() + ".bak", ignored);
  everyByte = everyByte && (!kChecksItsOpens || everyCheckedByte);
  if (!complete || !everyByte) {
    std::printf("codelist-build benchmark: %s\n", complete ? "the floor missed bytes" : "the build did not give every cheat");
    return 1;
  }
  std::printf("  files in the cache:\n");
  PrintFigures(workload, warm, 1e6, "ms");
  ReportRatio(workload, warm[0], warm[1], kGoal);
  if (kChecksItsOpens) {
    std::printf("  %-28s of that, in times the floor: the reads with the opens' checks %.2f, codelist-build's work "
                "beyond them %.2f\n",
                workload, warm[2].median / warm[1].median, (warm[0].median - warm[2].median) / warm[1].median);
  }
  if (kCanDropCache) {
    std::printf("  every file dropped from the cache before each call:\n");
    PrintFigures(workload, cold, 1e6, "ms");
    ReportRatio(workload, cold[0], cold[1], kGoal);
  } else {
    std::printf("  files dropped from the cache: measured by the native build only (a Windows program cannot drop them)\n");
  }
  return 0;
}
