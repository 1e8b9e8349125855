#include "browser/CodeDatabase.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <thread>

#include "browser/GameIndexParts.h"
#include "codelist/CheatFormats.h"
#include "codelist/CodeListGrammar.h"
#include "shared/FileByteSource.h"

namespace brisvane {

// ---- Indexes -------------------------------------------------------------------------------

static_assert(sizeof(GameEntry) == 24, "a large index is mostly game entries");

std::size_t GameCount(const GameIndex& index) { return index.games.size(); }

std::size_t SectionCount(const SectionIndex& index) { return index.sections.size(); }

void AddGame(GameIndex& index, std::string_view title, std::int32_t start, std::int32_t length, std::uint64_t offset) {
  if (title.size() > kMostTitleBytes - index.titles.size()) throw std::bad_alloc();
  index.games.push_back({offset, start, length, std::uint32_t(index.titles.size()), std::uint32_t(title.size())});
  try {
    index.titles += title;
  } catch (const std::bad_alloc&) {
    // An entry is added whole or not at all.
    index.games.pop_back();
    throw;
  }
}

std::string_view GameTitle(const GameIndex& index, std::size_t item) {
  const GameEntry& game = index.games[item];
  return std::string_view(index.titles).substr(game.titleAt, game.titleBytes);
}

std::vector<std::string> Titles(const GameIndex& index) {
  std::vector<std::string> titles;
  for (std::size_t k = 0; k < GameCount(index); ++k) titles.emplace_back(GameTitle(index, k));
  return titles;
}

std::vector<std::string> Names(const SectionIndex& index) {
  std::vector<std::string> names;
  for (const SectionEntry& section : index.sections) names.push_back(section.name);
  return names;
}

GameIndex BuildGameIndex(ByteSource& source, std::int32_t lineLimit) { return BuildGameIndex(source, lineLimit, 0); }

GameIndex BuildGameIndex(ByteSource& source, std::int32_t lineLimit, std::uint64_t expectedBytes) {
  constexpr std::uint64_t kToTheEnd = std::numeric_limits<std::uint64_t>::max();
  std::vector<GameIndexPart> whole;
  try {
    whole.resize(1);
  } catch (const std::bad_alloc&) {
    return {};
  }
  whole.front() = ScanGamePart(source, 0, kToTheEnd, lineLimit, expectedBytes, false);
  return JoinGameIndexParts(whole, lineLimit);
}

// The section index looks at header lines only, which begin with a byte of their own: the reader
// jumps from one to the next.
SectionIndex BuildSectionIndex(ByteSource& source, std::int32_t lineLimit) {
  SectionIndex index;
  std::int64_t linesRead = 0;
  try {
    LineReaderOptions options;
    options.chunkBytes = kIndexChunkBytes;
    LineReader reader(source, options);
    SourceLine line;
    while (reader.NextBeginningWith(kSectionMark, line) && line.number < lineLimit) {
      linesRead = line.number;
      if (const auto name = MarkedName(line, kSectionMark)) {
        index.sections.push_back({std::string(*name), std::int32_t(line.number), line.offset});
      }
    }
    linesRead = std::min<std::int64_t>(reader.LinesRead(), std::max(lineLimit, 0));
  } catch (const std::bad_alloc&) {
    // As for the games; the last section found then ends at the last header line read.
  }
  index.linesRead = std::int32_t(linesRead);
  return index;
}

namespace {

// Parts of a large file scanned side by side, as many as there are processors, each large enough
// that its thread (most costly under Wine, about a millisecond) costs little beside its scan.
std::size_t IndexPartsFor(std::uint64_t bytes) {
  constexpr std::uint64_t kLeastPartBytes = 16 * 1024 * 1024;
  constexpr std::size_t kMostParts = 4;
  const std::uint64_t processors = std::max(1u, std::thread::hardware_concurrency());
  const std::uint64_t large = std::max<std::uint64_t>(1, bytes / kLeastPartBytes);
  return std::size_t(std::min<std::uint64_t>({processors, kMostParts, large}));
}

}  // namespace

GameIndex BuildGameIndexFromFile(const std::string& path) {
  FileByteSource source(path);
  std::uint64_t size = 0;
  if (!source.Size(size)) size = 0;
  const std::size_t parts = IndexPartsFor(size);
  if (parts <= 1) return BuildGameIndex(source, kLineNumberLimit, size);
  return BuildGameIndexInParts(source, [&path] { return std::make_unique<FileByteSource>(path); }, size, parts);
}

SectionIndex BuildSectionIndexFromFile(const std::string& path) {
  FileByteSource source(path);
  return BuildSectionIndex(source);
}

// ---- Loads ---------------------------------------------------------------------------------

void AppendConvertedSectionLine(std::string_view line, TextLines& document) {
  if (line.empty()) {
    document.emplace_back();
    return;
  }
  switch (line[0]) {
    case kSectionMark: {
      std::string quoted(line);
      quoted[0] = kQuote;
      const std::size_t hash = quoted.find(kSectionMark);
      if (hash == std::string::npos) {
        // No closing "#": the name part is empty and the whole line stays together.
        document.emplace_back(1, kQuote);
        document.push_back(std::move(quoted));
      } else {
        document.push_back(quoted.substr(0, hash) + kQuote);
        document.push_back(quoted.substr(hash));
      }
      return;
    }
    case kQuote:
      document.emplace_back();
      document.push_back(std::string(line) + kQuote);
      return;
    case '$':
    case '?':
      return;
    default:
      document.emplace_back(line);
  }
}

namespace {

// A game is a few KB: a load reads little beyond it.
constexpr std::size_t kLoadChunkBytes = 16 * 1024;

// Where a stored line starts still holds that line: the offset begins a line and the line there
// carries the expected name. A file changed since indexing fails this, and the load falls back
// to counting lines from the top.
bool StillStartsWith(ByteSource& source, std::uint64_t offset, char mark, std::string_view name,
                     LineReader& reader, SourceLine& firstLine) {
  if (offset > 0) {
    char before = 0;
    if (source.ReadAt(offset - 1, &before, 1) != 1 || !IsLineBreak(before)) return false;
  }
  if (!reader.Next(firstLine, static_cast<unsigned char>(mark))) return false;
  const auto found = MarkedName(firstLine, mark);
  return found && *found == name;
}

// Takes first and the lines after it, up to lineCount lines and kDocumentByteLimit bytes.
template <typename Convert>
void TakeLines(LineReader& reader, SourceLine& line, std::int32_t lineCount, TextLines& loaded,
               Convert convert) {
  std::uint64_t bytes = 0;
  std::int32_t taken = 0;
  do {
    bytes += line.text.size() + 1;  // a line end counts, so empty lines are bounded too
    if (bytes > kDocumentByteLimit) return;
    convert(line.text, loaded);
  } while (++taken < lineCount && reader.Next(line));
}

// Reads lineCount lines starting at line number start, each through convert. The fast way seeks
// to the stored offset; the line count is the truth when the file changed. False when memory
// ran out.
template <typename Convert>
bool ReadLinesAt(ByteSource& source, std::uint64_t offset, std::int32_t start,
                 std::int32_t lineCount, char mark, std::string_view name, TextLines& loaded,
                 Convert convert) {
  if (start < 0 || lineCount <= 0) return true;
  try {
    SourceLine line;
    LineReaderOptions seekingOptions;
    seekingOptions.startOffset = offset;
    seekingOptions.chunkBytes = kLoadChunkBytes;
    LineReader seeking(source, seekingOptions);
    if (StillStartsWith(source, offset, mark, name, seeking, line)) {
      TakeLines(seeking, line, lineCount, loaded, convert);
      return true;
    }
    LineReader counting(source);
    for (std::int32_t i = 0; i < start; ++i) {
      if (!counting.Next(line)) return true;
    }
    if (counting.Next(line)) TakeLines(counting, line, lineCount, loaded, convert);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void AppendUnchanged(std::string_view line, TextLines& document) { document.emplace_back(line); }

}  // namespace

bool LoadGame(const GameIndex& index, std::ptrdiff_t item, ByteSource& source,
              TextLines& document) {
  if (item < 0 || std::size_t(item) >= GameCount(index)) return false;
  const GameEntry& game = index.games[std::size_t(item)];
  TextLines loaded;
  if (ReadLinesAt(source, game.offset, game.start, game.length, kQuote, GameTitle(index, std::size_t(item)), loaded,
                  AppendUnchanged)) {
    document.swap(loaded);
  }
  return true;
}

bool LoadSection(const SectionIndex& index, std::ptrdiff_t item, ByteSource& source,
                 TextLines& document) {
  if (item < 0 || std::size_t(item) >= SectionCount(index)) return false;
  const SectionEntry& section = index.sections[std::size_t(item)];
  const std::int32_t next =
      std::size_t(item) + 1 < SectionCount(index) ? index.sections[std::size_t(item) + 1].start : index.linesRead;
  TextLines loaded;
  if (next < section.start || ReadLinesAt(source, section.offset, section.start, next - section.start,
                                          kSectionMark, section.name, loaded, AppendConvertedSectionLine)) {
    document.swap(loaded);
  }
  return true;
}

bool LoadGameFromFile(const GameIndex& index, std::ptrdiff_t item, const std::string& path,
                      TextLines& document) {
  FileByteSource source(path);
  return LoadGame(index, item, source, document);
}

bool LoadSectionFromFile(const SectionIndex& index, std::ptrdiff_t item, const std::string& path,
                         TextLines& document) {
  FileByteSource source(path);
  return LoadSection(index, item, source, document);
}

namespace {

// Reads no byte past the limit, so a huge file costs no more than a file at the limit.
bool ReadCodeText(ByteSource& source, std::string& text) {
  try {
    std::string read(kDocumentByteLimit + 1, '\0');
    std::size_t got = 0;
    while (got < read.size()) {
      const std::size_t count = source.ReadAt(got, read.data() + got, read.size() - got);
      if (count == 0) break;
      got += std::min(count, read.size() - got);
    }
    if (got > kDocumentByteLimit) return false;
    read.resize(got);
    text.swap(read);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool DocumentFromText(std::string_view fileName, std::string_view text, TextLines& document,
                      CheatFileKind& kind) {
  try {
    TextLines loaded = CodeDocumentOf(fileName, text, kind);
    for (std::string& line : loaded) {
      if (line.size() > kLineByteLimit) line.resize(kLineByteLimit);
    }
    document.swap(loaded);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool LoadCodeFile(std::string_view fileName, ByteSource& source, TextLines& document) {
  std::string text;
  CheatFileKind kind = CheatFileKind::kLines;
  return ReadCodeText(source, text) && DocumentFromText(fileName, text, document, kind);
}

bool LoadCodeFileFromPath(const std::string& path, TextLines& document) {
  const CodeFileRead read = ReadCodeFileFromPath(path, document);
  return read == CodeFileRead::Lines || read == CodeFileRead::Converted;
}

CodeFileRead ReadCodeFileFromPath(const std::string& path, TextLines& document) {
  FileByteSource source(path);
  std::uint64_t size = 0;
  if (!source.IsOpen() || !source.Size(size)) return CodeFileRead::Unreadable;
  if (size > kDocumentByteLimit) return CodeFileRead::TooLarge;
  std::string text;
  CheatFileKind kind = CheatFileKind::kLines;
  if (!ReadCodeText(source, text) || source.Failed() || !DocumentFromText(path, text, document, kind))
    return CodeFileRead::Unreadable;
  return kind == CheatFileKind::kLines ? CodeFileRead::Lines : CodeFileRead::Converted;
}

}  // namespace brisvane
