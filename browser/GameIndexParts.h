#pragma once
// The game index of a large CODELIST.TXT read in parts side by side, one thread each: a part's
// scan is the index's own, and the parts are joined into what one scan of the whole file gives.
//
// A part starts at a line start and holds the games whose title and end marker it holds. Its
// scan cannot know whether a game is open where it starts, so it starts as if none were; where
// the part before left one open, that game ends at the part's first end marker, and a game the
// scan took to start before that marker was no game at all (its title line is a description's).
// After the first end marker both readings agree: that is where the join takes over the part.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/CodeDatabase.h"

namespace brisvane {

struct OpenGame {
  std::string title;
  std::int64_t start = 0;  // line number of its title line, in the part
  std::uint64_t offset = 0;
};

struct GameIndexPart {
  GameIndex games;                      // line numbers counted from the part's first line
  std::optional<OpenGame> open;         // a title whose end marker the part does not hold
  std::int64_t firstEndMarker = -1;     // the line number of its first end marker line, or -1
  std::int64_t lines = 0;               // lines the part holds
  bool whole = true;                    // it was read to its end: no failed read, Ctrl+Z or lack of memory
};

// The games of the bytes [begin, end) of source (end: every byte there is), begin being a line
// start, with their line numbers counted from begin and their offsets in source; scanning stops
// at the first line numbered lineLimit or more. expectedBytes sizes what it reserves.
GameIndexPart ScanGamePart(ByteSource& source, std::uint64_t begin, std::uint64_t end, std::int32_t lineLimit,
                           std::uint64_t expectedBytes, bool findFirstEndMarker);

// The index the parts, in file order, give together: what a scan of their bytes as one gives.
// Memory running out keeps the games joined before.
GameIndex JoinGameIndexParts(std::vector<GameIndexPart>& parts, std::int32_t lineLimit);

// Where each part after the first starts: the first line start at or after each of parts - 1
// offsets spread over the bytes; a boundary no line start follows soon is left out.
std::vector<std::uint64_t> PartStarts(ByteSource& source, std::uint64_t bytes, std::size_t parts);

// The index of bytes bytes in `parts` parts: the first scanned from `first` on the calling thread,
// each other on a thread of its own from a source openSource gives (the same bytes, opened once
// more for each).
GameIndex BuildGameIndexInParts(ByteSource& first, const std::function<std::unique_ptr<ByteSource>()>& openSource,
                                std::uint64_t bytes, std::size_t parts);

}  // namespace brisvane
