#include "builder/CodeListBuild.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <set>
#include <thread>
#include <utility>

#include "codelist/CodeListGrammar.h"
#include "codelist/Placeholders.h"
#include "codelist/Windows1252.h"
#include "shared/AsciiText.h"
#include "shared/CodeBlock.h"
#include "shared/CodeText.h"
#include "shared/SideBySide.h"
#include "shared/SizeLimits.h"

namespace brisvane {
namespace fs = std::filesystem;

namespace {

// The file's name without its extension: on Linux a name may hold ':' or '\', which are part of
// the title there, not separators. File names are UTF-8 on Linux and come as UTF-8 from Windows'
// own names.
std::string TitleOf(const fs::path& path) {
  fs::path name = path.filename();
  name.replace_extension();
  return ToWindows1252(name.u8string());
}

constexpr std::string_view kLineEnd = "\r\n";

// Letter case aside, by ASCII alone; one table lookup a byte.
struct UpperBytes {
  unsigned char upper[256];
  constexpr UpperBytes() : upper{} {
    for (unsigned c = 0; c < 256; ++c) upper[c] = static_cast<unsigned char>(UpperAscii(char(c)));
  }
};

constexpr UpperBytes kUpperBytes;

bool TitleBefore(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return kUpperBytes.upper[static_cast<unsigned char>(x)] < kUpperBytes.upper[static_cast<unsigned char>(y)];
  });
}

std::uint64_t SortKeyOf(std::string_view title) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const unsigned char c = i < title.size() ? kUpperBytes.upper[static_cast<unsigned char>(title[i])] : 0;
    key = key << 8 | c;
  }
  return key;
}

// A UTF-16 file without its mark is all NUL bytes; NUL bytes after the text, which some tools pad
// a file with, end no line that Vantrel would read as a code. Only a file that holds a NUL byte at
// all needs decoding to tell.
bool HoldsNulInItsText(std::string_view bytes) {
  if (bytes.find('\0') == std::string_view::npos) return false;
  const std::string text = WithoutByteOrderMarks(bytes);
  const std::size_t lastText = text.find_last_not_of('\0');
  const std::string_view beforePadding =
      std::string_view(text).substr(0, lastText == std::string::npos ? 0 : lastText + 1);
  return beforePadding.find('\0') != std::string_view::npos;
}

// Paths in the order of std::filesystem::path's own comparison, part by part, at the cost of one
// plain string comparison each: every separator becomes the lowest character, which no name
// holds, so a part that ends first sorts first just as a shorter part does.
void SortPaths(std::vector<fs::path>& paths) {
  using Key = fs::path::string_type;
  std::vector<std::pair<Key, std::size_t>> keys;
  keys.reserve(paths.size());
  for (std::size_t k = 0; k < paths.size(); ++k) {
    Key key = paths[k].native();
    for (auto& c : key) {
      if (c == fs::path::value_type('/') || c == fs::path::preferred_separator) c = 0;
    }
    keys.emplace_back(std::move(key), k);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<fs::path> sorted;
  sorted.reserve(paths.size());
  for (auto& key : keys) sorted.push_back(std::move(paths[key.second]));
  paths = std::move(sorted);
}

// A file's game written into the database's text as the reader hands it on, each cheat tallied
// as it comes; End closes a game that gave cheats, and what a game without any wrote is the
// caller's to drop.
class GameIntoList final : public CheatGameReceiver {
 public:
  GameIntoList(std::string& text, CheatTally& tally) : text_(text), tally_(tally), writer_(kLineEnd, text) {}
  void Game(std::string_view title, std::optional<std::uint32_t> declaredCount,
            std::size_t entriesBeyondCount) override {
    titleBytes_ = title.size();
    entriesBeyondCount_ = entriesBeyondCount;
    writer_.Game(title, declaredCount, entriesBeyondCount);
  }
  void Take(Cheat& cheat) override {
    ++cheats_;
    TallyCheat(cheat, tally_);
    writer_.Take(cheat);
  }
  void End() {
    tally_.beyondCount += entriesBeyondCount_;
    writer_.End();
    text_ += kLineEnd;
  }
  std::size_t Cheats() const { return cheats_; }
  std::size_t TitleBytes() const { return titleBytes_; }

 private:
  std::string& text_;
  CheatTally& tally_;
  GameTextWriter writer_;
  std::size_t titleBytes_ = 0;
  std::size_t entriesBeyondCount_ = 0;
  std::size_t cheats_ = 0;
};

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

void TallyCheat(const Cheat& cheat, CheatTally& tally) {
  std::set<std::string> reasons;
  bool placeholder = false;
  std::size_t codeLines = 0;
  // Only a cheat of more lines than a code list holds can hold too many code lines.
  const bool mayBeTooLong = cheat.lines.size() > std::size_t(kMaxCodes);
  for (const std::string& line : cheat.lines) {
    const std::string_view why = HeldLineWhy(line);
    std::uint32_t address = 0;
    std::uint32_t value = 0;
    if (!why.empty()) {
      reasons.emplace(why.substr(0, why.find(": ")));
    } else if (HoldsPlaceholder(line)) {
      placeholder = true;
    } else if (mayBeTooLong && ParseCodeLine(line, address, value)) {
      ++codeLines;
    }
  }
  for (const std::string& reason : reasons) ++tally.keptBecause[reason];
  tally.keptAsText += reasons.empty() ? 0 : 1;
  tally.fromXploder += cheat.fromXploder && reasons.empty() ? 1 : 0;
  tally.valuesToFill += placeholder ? 1 : 0;
  tally.tooLong += codeLines > std::size_t(kMaxCodes) ? 1 : 0;
}

const char* FaultText(LinkFault fault) {
  switch (fault) {
    case LinkFault::kNowhere:
      return "a link to nothing";
    case LinkFault::kCircle:
      return "a link that leads round in a circle";
    case LinkFault::kUnreadable:
      return "a link that cannot be read";
    case LinkFault::kNone:
      break;
  }
  return "";
}

FileListing ListFiles(const std::vector<fs::path>& folders, const std::vector<fs::path>& leftOut, FileTree& tree) {
  // Settled once: the files left out are known by their file numbers, not compared path by path.
  std::set<FileId> leftOutIds;
  for (const fs::path& path : leftOut) {
    FileId id;
    if (tree.Identify(path, id) && id.Known()) leftOutIds.insert(id);
  }
  FileListing listing;
  std::set<FileId> listedFolders;
  FolderListing folder;
  for (const fs::path& given : folders) {
    std::vector<fs::path> found;
    std::vector<fs::path> pending{given};
    while (!pending.empty()) {
      const fs::path path = std::move(pending.back());
      pending.pop_back();
      if (!tree.ListFolder(path, folder)) {
        listing.unreadable.push_back(path);
        continue;
      }
      if (folder.id.Known() && !listedFolders.insert(folder.id).second) continue;
      for (FolderEntry& entry : folder.entries) {
        // Only regular files: a pipe or a device among them would never end a read.
        if (entry.link == LinkFault::kUnreadable) {
          listing.unreadable.push_back(std::move(entry.path));
        } else if (entry.link != LinkFault::kNone) {
          listing.unfollowed.push_back({std::move(entry.path), entry.link});
        } else if (entry.kind == EntryKind::kFolder) {
          pending.push_back(std::move(entry.path));
        } else if (entry.kind == EntryKind::kFile && leftOutIds.count(entry.id) == 0) {
          found.push_back(std::move(entry.path));
        }
      }
    }
    SortPaths(found);
    listing.files.insert(listing.files.end(), std::make_move_iterator(found.begin()),
                         std::make_move_iterator(found.end()));
  }
  return listing;
}

namespace {

// Reads and converts files [begin, end) into list, in their order; the games are not yet sorted.
void ReadFilesInto(const std::vector<fs::path>& files, std::size_t begin, std::size_t end, FileTree& tree,
                   CodeList& list) {
  // A database is about as large as the files it comes from.
  constexpr std::size_t kReservedPerFile = 1024;
  list.text.reserve((end - begin) * kReservedPerFile);
  std::string_view bytes;
  for (std::size_t k = begin; k < end; ++k) {
    const fs::path& path = files[k];
    switch (tree.ReadFile(path, kCodeFileByteLimit, bytes)) {
      case ReadOutcome::kUnreadable:
        list.passedOver.push_back({path, PassedOverReason::kUnreadable});
        continue;
      case ReadOutcome::kOverSizeLimit:
        list.passedOver.push_back({path, PassedOverReason::kOverSizeLimit});
        continue;
      case ReadOutcome::kRead:
        break;
    }
    const std::size_t at = list.text.size();
    GameIntoList game(list.text, list.tally);
    if (!HoldsNulInItsText(bytes)) ReadCheatFile(TitleOf(path), bytes, game);
    if (game.Cheats() == 0) {
      list.text.resize(at);
      list.passedOver.push_back({path, PassedOverReason::kNotACheatFile});
      continue;
    }
    game.End();
    ++list.files;
    list.cheats += game.Cheats();
    const std::string_view title = std::string_view(list.text).substr(at + 1, game.TitleBytes());
    list.games.push_back({at, list.text.size() - at, title.size(), SortKeyOf(title)});
  }
}

// The files read after list's, appended to it as if read by the same loop.
void Append(CodeList& list, CodeList& after) {
  const std::size_t shift = list.text.size();
  list.text += after.text;
  for (GameRecord game : after.games) {
    game.at += shift;
    list.games.push_back(game);
  }
  list.passedOver.insert(list.passedOver.end(), std::make_move_iterator(after.passedOver.begin()),
                         std::make_move_iterator(after.passedOver.end()));
  list.files += after.files;
  list.cheats += after.cheats;
  CheatTally& tally = list.tally;
  tally.fromXploder += after.tally.fromXploder;
  tally.keptAsText += after.tally.keptAsText;
  for (const auto& [reason, count] : after.tally.keptBecause) tally.keptBecause[reason] += count;
  tally.valuesToFill += after.tally.valuesToFill;
  tally.tooLong += after.tally.tooLong;
  tally.beyondCount += after.tally.beyondCount;
}

// Files read in parts side by side, as many as there are processors, each many enough that its
// thread costs little beside its reads.
std::size_t PartsFor(std::size_t files) {
  constexpr std::size_t kLeastFilesPerPart = 256;
  constexpr std::size_t kMostParts = 4;
  const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
  return std::max<std::size_t>(1, std::min({processors, kMostParts, files / kLeastFilesPerPart}));
}

}  // namespace

CodeList ReadCodeList(const std::vector<fs::path>& files, FileTree& tree) {
  // The trees of the other parts' threads; none where the reads stay on one thread.
  std::vector<std::unique_ptr<FileTree>> trees;
  const std::size_t wanted = PartsFor(files.size());
  for (std::size_t k = 1; k < wanted; ++k) {
    std::unique_ptr<FileTree> own = tree.ForAnotherThread();
    if (!own) break;
    trees.push_back(std::move(own));
  }
  const std::size_t parts = 1 + trees.size();
  std::vector<CodeList> lists(parts);
  std::vector<std::exception_ptr> failures(parts);
  const auto begin = [&](std::size_t part) { return files.size() / parts * part; };
  const auto end = [&](std::size_t part) { return part + 1 == parts ? files.size() : begin(part + 1); };
  RunSideBySide(parts, [&](std::size_t part) {
    try {
      ReadFilesInto(files, begin(part), end(part), part == 0 ? tree : *trees[part - 1], lists[part]);
    } catch (...) {
      failures[part] = std::current_exception();
    }
  });
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  CodeList list = std::move(lists.front());
  for (std::size_t part = 1; part < parts; ++part) Append(list, lists[part]);
  const std::string_view text = list.text;
  std::stable_sort(list.games.begin(), list.games.end(), [text](const GameRecord& a, const GameRecord& b) {
    if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
    return TitleBefore(text.substr(a.at + 1, a.titleBytes), text.substr(b.at + 1, b.titleBytes));
  });
  return list;
}

std::string_view GameTitle(const CodeList& list, std::size_t game) {
  const GameRecord& record = list.games[game];
  return std::string_view(list.text).substr(record.at + 1, record.titleBytes);
}

std::string CodeListText(const CodeList& list) {
  std::string text;
  text.reserve(list.text.size());
  for (const GameRecord& game : list.games) text.append(list.text, game.at, game.bytes);
  return text;
}

}  // namespace brisvane
