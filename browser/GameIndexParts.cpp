#include "browser/GameIndexParts.h"

#include <algorithm>
#include <limits>
#include <new>

#include "codelist/CodeListGrammar.h"
#include "shared/SideBySide.h"

namespace brisvane {
namespace {

// The byte an end marker line begins with, which the scan jumps to inside a game.
constexpr char kEndMarkerStart = kEndMarker[0];

// A line start is looked for this far after each boundary: a longer line leaves the boundary out.
constexpr std::size_t kBoundaryLookBytes = 64 * 1024;

// The bytes [begin, end) of a source, at their own offsets, and whether a read failed short of end.
class PartSource final : public ByteSource {
 public:
  PartSource(ByteSource& source, std::uint64_t begin, std::uint64_t end) : source_(source), begin_(begin), end_(end) {}
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (offset < begin_ || offset >= end_) return 0;
    const std::size_t got = source_.ReadAt(offset, buffer, std::size_t(std::min<std::uint64_t>(size, end_ - offset)));
    if (got == 0 && size > 0) failed_ = true;
    return got;
  }
  bool Failed() const { return failed_; }

 private:
  ByteSource& source_;
  std::uint64_t begin_;
  std::uint64_t end_;
  bool failed_ = false;
};

LineReaderOptions PartReading(std::uint64_t begin) {
  LineReaderOptions options;
  options.chunkBytes = kIndexChunkBytes;
  options.startOffset = begin;
  return options;
}

std::int64_t FirstEndMarker(ByteSource& source, std::uint64_t begin) {
  LineReader reader(source, PartReading(begin));
  SourceLine line;
  while (reader.NextBeginningWith(kEndMarkerStart, line)) {
    if (IsEndMarker(line.text)) return line.number;
  }
  return -1;
}

// Room for the games and titles a part of this many bytes of real codes holds, so that the
// tables rarely grow: games run to some 500 bytes, their titles to 20 or 30.
void ReserveFor(GameIndex& index, std::uint64_t bytes) {
  constexpr std::uint64_t kBytesPerGame = 512;
  constexpr std::uint64_t kBytesPerTitle = 32;
  constexpr std::uint64_t kMostReserved = std::uint64_t(1) << 20;
  const std::uint64_t games = std::min(bytes / kBytesPerGame, kMostReserved);
  index.games.reserve(std::size_t(games));
  index.titles.reserve(std::size_t(games * kBytesPerTitle));
}

// A line start is a byte after LF, or after a CR that no LF follows.
bool IsLineStartAt(const char* bytes, std::size_t at) {
  return bytes[at - 1] == '\n' || (bytes[at - 1] == '\r' && bytes[at] != '\n');
}

}  // namespace

// Indexing looks at one kind of line at a time (a title line while no game is open, an end
// marker inside one), and each kind begins with a byte of its own: the reader jumps from one such
// line to the next.
GameIndexPart ScanGamePart(ByteSource& source, std::uint64_t begin, std::uint64_t end, std::int32_t lineLimit,
                           std::uint64_t expectedBytes, bool findFirstEndMarker) {
  GameIndexPart part;
  GameIndex& index = part.games;
  PartSource bytes(source, begin, end);
  // The titles of the games added; an open game's title follows them until its end marker adds it.
  std::size_t addedTitleBytes = 0;
  try {
    ReserveFor(index, expectedBytes);
    LineReader reader(bytes, PartReading(begin));
    SourceLine line;
    bool gameOpen = false;
    bool stoppedAtLimit = false;
    std::int32_t start = 0;
    std::uint64_t startOffset = 0;
    while (reader.NextBeginningWith(gameOpen ? kEndMarkerStart : kQuote, line)) {
      if (line.number >= lineLimit) {
        stoppedAtLimit = true;
        break;
      }
      const auto n = std::int32_t(line.number);
      if (!gameOpen) {
        const auto name = MarkedName(line, kQuote);
        if (!name) continue;
        if (name->size() > kMostTitleBytes - index.titles.size()) {
          stoppedAtLimit = true;
          break;
        }
        index.titles.append(*name);
        start = n;
        startOffset = line.offset;
        gameOpen = true;
        continue;
      }
      if (!IsEndMarker(line.text)) continue;
      index.games.push_back({startOffset, start, n - start + 1, std::uint32_t(addedTitleBytes),
                             std::uint32_t(index.titles.size() - addedTitleBytes)});
      addedTitleBytes = index.titles.size();
      gameOpen = false;
    }
    part.lines = reader.LinesRead();
    part.whole = !stoppedAtLimit && !reader.EndedAtCtrlZ() && !bytes.Failed();
    if (gameOpen) part.open = OpenGame{index.titles.substr(addedTitleBytes), start, startOffset};
    if (findFirstEndMarker) part.firstEndMarker = FirstEndMarker(bytes, begin);
  } catch (const std::bad_alloc&) {
    // The entries found before stay, as after a failed read: an entry is added whole or not at all.
    part.whole = false;
  }
  // A game that never closed leaves no title behind.
  index.titles.resize(addedTitleBytes);
  return part;
}

GameIndex JoinGameIndexParts(std::vector<GameIndexPart>& parts, std::int32_t lineLimit) {
  if (parts.empty()) return {};
  GameIndex index = std::move(parts.front().games);
  std::optional<OpenGame> open = std::move(parts.front().open);
  std::int64_t lineBase = parts.front().lines;
  try {
    // Room for every game and title at once, so that no add below can fail half done.
    std::size_t games = index.games.size() + parts.size();
    std::size_t titles = index.titles.size() + (open ? open->title.size() : 0);
    for (std::size_t k = 1; k < parts.size(); ++k) {
      games += parts[k].games.games.size();
      titles += parts[k].games.titles.size() + (parts[k].open ? parts[k].open->title.size() : 0);
    }
    index.games.reserve(games);
    index.titles.reserve(titles);
  } catch (const std::bad_alloc&) {
    // The first part's games stay, as the games found before a failed read do.
    return index;
  }
  // Adds the game of lines [start, end]; false where it lies beyond what the index reads.
  const auto add = [&](std::string_view title, std::int64_t start, std::int64_t end, std::uint64_t offset) {
    if (end >= lineLimit || title.size() > kMostTitleBytes - index.titles.size()) return false;
    index.games.push_back({offset, std::int32_t(start), std::int32_t(end - start + 1),
                           std::uint32_t(index.titles.size()), std::uint32_t(title.size())});
    index.titles.append(title);
    return true;
  };
  for (std::size_t k = 1; k < parts.size() && parts[k - 1].whole; ++k) {
    GameIndexPart& part = parts[k];
    std::size_t first = 0;
    if (open) {
      // The game left open ends at the part's first end marker, or runs on through the part.
      if (part.firstEndMarker < 0) {
        lineBase += part.lines;
        continue;
      }
      if (!add(open->title, open->start, lineBase + part.firstEndMarker, open->offset)) return index;
      open.reset();
      while (first < part.games.games.size() && part.games.games[first].start < part.firstEndMarker) ++first;
    }
    for (std::size_t g = first; g < part.games.games.size(); ++g) {
      const GameEntry& game = part.games.games[g];
      const std::int64_t start = lineBase + game.start;
      if (!add(GameTitle(part.games, g), start, start + game.length - 1, game.offset)) return index;
    }
    if (part.open) {
      open = std::move(part.open);
      open->start += lineBase;
    }
    lineBase += part.lines;
  }
  return index;
}

std::vector<std::uint64_t> PartStarts(ByteSource& source, std::uint64_t bytes, std::size_t parts) {
  std::vector<std::uint64_t> starts;
  std::string look(kBoundaryLookBytes, '\0');
  for (std::size_t k = 1; k < parts; ++k) {
    const std::uint64_t boundary = bytes / parts * k;
    const std::uint64_t after = starts.empty() ? 0 : starts.back();
    if (boundary == 0 || boundary <= after) continue;
    const std::size_t got = source.ReadAt(boundary - 1, look.data(), look.size());
    for (std::size_t at = 1; at + 1 < got; ++at) {
      if (IsLineStartAt(look.data(), at)) {
        starts.push_back(boundary - 1 + at);
        break;
      }
    }
  }
  return starts;
}

GameIndex BuildGameIndexInParts(ByteSource& first, const std::function<std::unique_ptr<ByteSource>()>& openSource,
                                std::uint64_t bytes, std::size_t parts) {
  std::vector<std::uint64_t> starts{0};
  std::vector<GameIndexPart> scanned;
  try {
    for (std::uint64_t start : PartStarts(first, bytes, parts)) starts.push_back(start);
    scanned.resize(starts.size());
    const auto scan = [&](std::size_t k, ByteSource& source) {
      const bool last = k + 1 == starts.size();
      const std::uint64_t end = last ? std::numeric_limits<std::uint64_t>::max() : starts[k + 1];
      // The first part's tables become the index's: room made for the whole file's games there
      // saves moving them when the others join.
      const std::uint64_t reserved = k == 0 ? bytes : (last ? bytes : end) - starts[k];
      scanned[k] = ScanGamePart(source, starts[k], end, kLineNumberLimit, reserved, k > 0);
    };
    RunSideBySide(starts.size(), [&](std::size_t k) {
      if (k == 0) return scan(0, first);
      try {
        const std::unique_ptr<ByteSource> source = openSource();
        if (source) {
          scan(k, *source);
        } else {
          scanned[k].whole = false;
        }
      } catch (const std::bad_alloc&) {
        scanned[k].whole = false;
      }
    });
  } catch (const std::bad_alloc&) {
    return {};
  }
  return JoinGameIndexParts(scanned, kLineNumberLimit);
}

}  // namespace brisvane
