// Any bytes as CODELIST.TXT and CODELIST.INF: indexing (also in parts side by side), loading (also
// from a file changed since indexing), converting sections and assembling must stay inside every
// table and buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "browser/CodeDatabase.h"
#include "browser/GameIndexParts.h"
#include "browser/SelectionModel.h"
#include "codelist/CodeListGrammar.h"
#include "tests/browser/TrickleSource.h"

namespace {

using namespace brisvane;

constexpr std::size_t kItemsPerRun = 64;

TextLines LinesInChunks(ByteSource& source, std::size_t chunkBytes, bool endsAtCtrlZ = true) {
  TextLines lines;
  LineReaderOptions options;
  options.chunkBytes = chunkBytes;
  options.endsAtCtrlZ = endsAtCtrlZ;
  LineReader reader(source, options);
  SourceLine line;
  while (reader.Next(line)) lines.emplace_back(line.text);
  return lines;
}

// The game index as the window's algorithm states it: every line in turn.
GameIndex GamesLineByLine(ByteSource& source) {
  GameIndex index;
  LineReader reader(source);
  bool gameOpen = false;
  std::int32_t start = 0;
  std::uint64_t startOffset = 0;
  std::string title;
  SourceLine line;
  while (reader.Next(line, '"')) {
    const auto n = std::int32_t(line.number);
    if (!gameOpen) {
      if (const auto name = MarkedName(line, '"')) {
        title.assign(*name);
        start = n;
        startOffset = line.offset;
        gameOpen = true;
      }
    }
    if (gameOpen && IsEndMarker(line.text)) {
      AddGame(index, title, start, n - start + 1, startOffset);
      gameOpen = false;
    }
  }
  return index;
}

SectionIndex SectionsLineByLine(ByteSource& source) {
  SectionIndex index;
  LineReader reader(source);
  SourceLine line;
  while (reader.Next(line, '#')) {
    if (const auto name = MarkedName(line, '#')) {
      index.sections.push_back({std::string(*name), std::int32_t(line.number), line.offset});
    }
  }
  index.linesRead = std::int32_t(reader.LinesRead());
  return index;
}

bool SameGames(const GameIndex& a, const GameIndex& b) {
  return a == b;
}

bool SameSections(const SectionIndex& a, const SectionIndex& b) {
  return a.sections == b.sections && a.linesRead == b.linesRead;
}

void ShowAndAssemble(const TextLines& document) {
  const SelectionView view = ComputeSelectionView(document);
  SelectionModel selection;
  selection.Reset(view);
  (void)AssembleMemo(document, view.EntryLines, selection.States());
  selection.InvertAll();
  (void)AssembleMemo(document, view.EntryLines, selection.States());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MemoryByteSource source(bytes);
  MemoryByteSource changed(bytes.substr(size / 3));

  // How the bytes fall into chunks never changes the lines.
  const TextLines lines = LinesInChunks(source, kReadChunkBytes);
  if (LinesInChunks(source, 7) != lines) __builtin_trap();
  // A whole text in memory splits as the chunked reads of the same bytes do.
  if (SplitLines(bytes, kLineByteLimit) != LinesInChunks(source, 7, false)) __builtin_trap();
  ShowAndAssemble(lines);

  // The fast index scan agrees with reading every line, however the reads fall.
  const GameIndex games = BuildGameIndex(source);
  const SectionIndex sections = BuildSectionIndex(source);
  TrickleSource trickle(bytes, 1 + (size > 0 ? data[0] % 67 : 0));
  if (!SameGames(games, GamesLineByLine(source)) || !SameGames(games, BuildGameIndex(trickle))) {
    __builtin_trap();
  }
  // So does the index read in parts side by side, wherever they fall.
  const std::size_t parts = 2 + (size > 1 ? data[1] % 6 : 0);
  const auto openBytes = [&] { return std::make_unique<MemoryByteSource>(bytes); };
  if (!SameGames(games, BuildGameIndexInParts(source, openBytes, size, parts))) {
    __builtin_trap();
  }
  if (!SameSections(sections, SectionsLineByLine(source)) ||
      !SameSections(sections, BuildSectionIndex(trickle))) {
    __builtin_trap();
  }

  for (std::size_t k = 0; k < GameCount(games) && k < kItemsPerRun; ++k) {
    TextLines document;
    if (!LoadGame(games, std::ptrdiff_t(k), source, document)) __builtin_trap();
    // From the file as indexed, a game comes back whole, title line first.
    const GameEntry& game = games.games[k];
    if (document.size() != std::size_t(game.length)) __builtin_trap();
    const std::string quotedTitle = '"' + std::string(GameTitle(games, k));
    if (document.front().compare(0, quotedTitle.size(), quotedTitle) != 0) {
      __builtin_trap();
    }
    ShowAndAssemble(document);
    if (!LoadGame(games, std::ptrdiff_t(k), changed, document)) __builtin_trap();
    ShowAndAssemble(document);
  }

  for (std::size_t k = 0; k < SectionCount(sections) && k < kItemsPerRun; ++k) {
    TextLines document;
    if (!LoadSection(sections, std::ptrdiff_t(k), source, document)) __builtin_trap();
    ShowAndAssemble(document);
    if (!LoadSection(sections, std::ptrdiff_t(k), changed, document)) __builtin_trap();
    ShowAndAssemble(document);
  }
  return 0;
}
