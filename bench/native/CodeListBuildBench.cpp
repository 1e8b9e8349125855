// A collection of the size a player brings: 2,000 cheat files, a third of each kind, 22,000 cheats
// in all, written to a temp folder at start. The whole command (list, read, convert, sort, write)
// is timed in turns with a plain program that lists the same folders and reads every file whole,
// nothing else. Goal: within 1.5x of that read, natively and in the shipped Windows build under
// Wine (the same source builds both).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "Win32.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "CodeListCommand.h"
#include "Rounds.h"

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
    folder_ = fs::temp_directory_path() / "codelist-build-bench";
    // Files left by an interrupted run would be read by the baseline but not counted in bytes_.
    fs::remove_all(folder_);
    const char* kinds[] = {"libretro", "pcsxr", "lists"};
    for (const char* kind : kinds) fs::create_directories(folder_ / kind);
    for (int file = 0; file < kFiles; ++file) {
      char name[64];
      // 7919 shares no factor with 2000, so each number comes up once and no file overwrites
      // another, while names are created out of order: 0000, 1919, 1838.
      std::snprintf(name, sizeof name, "Generated Adventure %04d.cht", (file * 7919) % kFiles);
      const int kind = file % 3;
      const fs::path path = folder_ / kinds[kind] / name;
      // Binary mode keeps the line ends as generated on Windows too. The temporary stream closes
      // at the end of this statement, so file_size below sees the whole file.
      std::ofstream(path, std::ios::binary)
          << (kind == 0 ? LibretroFile(file) : kind == 1 ? PcsxReloadedFile(file) : PlainListFile(file));
      files_.push_back(path);
      bytes_ += fs::file_size(path);
    }
    // Beside the folder, not inside it, or the plain read would count the build's output as well.
    output_ = fs::temp_directory_path() / "codelist-build-bench-CODELIST.TXT";
  }
  ~GeneratedCollection() {
    // The error_code overloads keep a failed removal from throwing out of the destructor.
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

// Built on the first call, which main makes before any timing, and removed at normal exit.
const GeneratedCollection& Collection() {
  static const GeneratedCollection collection;
  return collection;
}

// The baseline, a program that reads every file: the system's own listing, and each file opened,
// read to its end and closed.
#ifdef _WIN32
std::size_t ReadEveryFile(const std::wstring& folder, std::vector<char>& buffer) {
  std::size_t total = 0;
  WIN32_FIND_DATAW found;
  HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return 0;
  do {
    const std::wstring name = found.cFileName;
    // In a do-while, continue still evaluates the condition, so the listing moves on. Following
    // these two entries would recurse without end.
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      total += ReadEveryFile(path, buffer);
      continue;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    DWORD count = 0;
    while (ReadFile(file, buffer.data(), DWORD(buffer.size()), &count, nullptr) && count > 0) total += count;
    CloseHandle(file);
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
  return total;
}

std::size_t ReadEveryFile(const fs::path& folder, std::vector<char>& buffer) {
  return ReadEveryFile(folder.wstring(), buffer);
}
#else
std::size_t ReadEveryFile(const fs::path& folder, std::vector<char>& buffer) {
  std::size_t total = 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const fs::path path = folder / name;
    if (entry->d_type == DT_DIR) {
      total += ReadEveryFile(path, buffer);
      continue;
    }
    const int fd = open(path.c_str(), O_RDONLY);
    // A file that can't be opened adds nothing; the total then falls short of Bytes() and main
    // reports it.
    if (fd < 0) continue;
    for (ssize_t count; (count = read(fd, buffer.data(), buffer.size())) > 0;) total += std::size_t(count);
    close(fd);
  }
  closedir(dir);
  return total;
}
#endif

}  // namespace

int main() {
  const GeneratedCollection& collection = Collection();
  const std::vector<std::string> arguments = {collection.Folder().u8string(), "-o", collection.Output().u8string(),
                                              "--force"};
  bool complete = true;
  // Once a run fails, the && skips all later ones. The leading ", " in the search keeps a longer
  // number such as 122000 from matching.
  const auto build = [&] {
    std::ostringstream out;
    std::ostringstream err;
    complete = complete && RunCodeListBuild(arguments, out, err) == kBuildDone &&
               out.str().find(", " + std::to_string(kTotalCheats) + " cheats\n") != std::string::npos;
  };
  // Allocated once, outside the timed work, and shared by the whole recursion, since only byte
  // counts matter.
  std::vector<char> buffer(256 * 1024);
  bool everyByte = true;
  const auto read = [&] { everyByte = everyByte && ReadEveryFile(collection.Folder(), buffer) == collection.Bytes(); };
  std::vector<Contender> contenders = {{"codelist-build", build}, {"plain read", read}};
  TimeInRounds(contenders);
  // Checked before any figure is printed, as times of incomplete work mean nothing. If both
  // failed, the build is the one named.
  if (!complete || !everyByte) {
    std::printf("codelist-build benchmark: %s\n", complete ? "the plain read missed bytes" : "the build did not give every cheat");
    return 1;
  }
  char workload[64];
  std::snprintf(workload, sizeof workload, "%d files, %zu cheats", kFiles, kTotalCheats);
  PrintFigures(workload, contenders, 1e6, "ms");
  // The ratio is only reported; the exit code depends on completeness alone.
  ReportRatio(workload, contenders[0], contenders[1], 1.5);
  return 0;
}
