#include "CodeListBuild.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "AsciiText.h"
#include "SizeLimits.h"
#include "Windows1252.h"

namespace brisvane {
namespace fs = std::filesystem;

namespace {

enum class ReadOutcome { kRead, kUnreadable, kOverSizeLimit };

ReadOutcome ReadLimited(const fs::path& path, std::string& bytes) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return ReadOutcome::kUnreadable;
  if (size > kCodeFileByteLimit) return ReadOutcome::kOverSizeLimit;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return ReadOutcome::kUnreadable;
  // One byte beyond the limit tells a file that grew since its size was taken.
  bytes.resize(std::size_t(size) + 1);
  stream.read(bytes.data(), std::streamsize(bytes.size()));
  if (stream.bad()) return ReadOutcome::kUnreadable;
  bytes.resize(std::size_t(stream.gcount()));
  return bytes.size() > kCodeFileByteLimit ? ReadOutcome::kOverSizeLimit : ReadOutcome::kRead;
}

// File names are UTF-8 on Linux and come as UTF-8 from Windows' own names.
std::string TitleOf(const fs::path& path) {
  return TitleFromFileName(ToWindows1252(path.filename().u8string()));
}

bool TitleBefore(const CheatGame& a, const CheatGame& b) {
  return std::lexicographical_compare(a.title.begin(), a.title.end(), b.title.begin(), b.title.end(),
                                      [](char x, char y) {
                                        return static_cast<unsigned char>(UpperAscii(x)) <
                                               static_cast<unsigned char>(UpperAscii(y));
                                      });
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

}  // namespace

const char* ReasonText(PassedOverReason reason) {
  switch (reason) {
    case PassedOverReason::kUnreadable:
      return "unreadable";
    case PassedOverReason::kNotACheatFile:
      return "not a cheat file";
    case PassedOverReason::kOverSizeLimit:
      return "over the size limit";
  }
  return "";
}

bool ListFiles(const std::vector<fs::path>& folders, const fs::path& skip, std::vector<fs::path>& files) {
  for (const fs::path& folder : folders) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return false;
    std::vector<fs::path> found;
    fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    if (error) return false;
    for (const fs::recursive_directory_iterator end; entries != end; entries.increment(error)) {
      std::error_code typeError;
      // Only regular files: a pipe or a device among them would never end a read.
      if (entries->is_regular_file(typeError) && !SameFile(entries->path(), skip)) {
        found.push_back(entries->path());
      }
    }
    // A subfolder that cannot be opened ends the iteration just as the last entry does: only the
    // error tells a listing cut short from a whole one.
    if (error) return false;
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return true;
}

CodeList ReadCodeList(const std::vector<fs::path>& files) {
  CodeList list;
  std::string bytes;
  for (const fs::path& path : files) {
    switch (ReadLimited(path, bytes)) {
      case ReadOutcome::kUnreadable:
        list.passedOver.push_back({path, PassedOverReason::kUnreadable});
        continue;
      case ReadOutcome::kOverSizeLimit:
        list.passedOver.push_back({path, PassedOverReason::kOverSizeLimit});
        continue;
      case ReadOutcome::kRead:
        break;
    }
    CheatGame game;
    // A UTF-16 file is all NUL bytes until decoded.
    if (WithoutByteOrderMarks(bytes).find('\0') == std::string::npos) game = ReadCheatFile(TitleOf(path), bytes);
    if (game.cheats.empty()) {
      list.passedOver.push_back({path, PassedOverReason::kNotACheatFile});
      continue;
    }
    ++list.files;
    list.cheats += game.cheats.size();
    list.games.push_back(std::move(game));
  }
  std::stable_sort(list.games.begin(), list.games.end(), TitleBefore);
  return list;
}

std::string CodeListText(const CodeList& list) {
  std::string text;
  for (const CheatGame& game : list.games) {
    for (const std::string& line : GameLines(game)) {
      text += line;
      text += "\r\n";
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace brisvane
