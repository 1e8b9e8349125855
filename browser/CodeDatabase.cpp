#include "CodeDatabase.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brisvane {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFile = 26;  // Ctrl+Z
constexpr char kQuote = '"';
constexpr char kHash = '#';
constexpr char kEndMarkerStart = '.';

bool IsLineBreak(char c) {
  return c == kLineFeed || c == kCarriageReturn || c == kEndOfFile;
}

// The index scan spends its time here: eight bytes at a time, looking closer only at words that
// hold a byte below 27, the highest of the three line-breaking bytes.
const char* FindLineBreak(const char* from, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  while (end - from >= 8) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    if (((word - kOnes * 27) & ~word & kHighBits) != 0) {
      for (int i = 0; i < 8; ++i) {
        if (IsLineBreak(from[i])) return from + i;
      }
    }
    from += 8;
  }
  while (from < end && !IsLineBreak(*from)) ++from;
  return from;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

// ---- Bytes and lines -----------------------------------------------------------------------

std::size_t MemoryByteSource::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(size, bytes_.size() - offset);
  std::memcpy(buffer, bytes_.data() + offset, count);
  return count;
}

FileByteSource::FileByteSource(const std::string& path) : stream_(path, std::ios::binary) {}

std::size_t FileByteSource::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  if (!stream_.is_open() || size == 0) return 0;
  if (offset != position_) {
    stream_.clear();
    if (offset > std::uint64_t(std::numeric_limits<std::streamoff>::max())) return 0;
    stream_.seekg(static_cast<std::streamoff>(offset));
    if (!stream_) {
      stream_.clear();
      position_ = std::numeric_limits<std::uint64_t>::max();
      return 0;
    }
    position_ = offset;
  }
  stream_.read(buffer, static_cast<std::streamsize>(size));
  const auto count = static_cast<std::size_t>(std::max<std::streamsize>(stream_.gcount(), 0));
  position_ += count;
  if (!stream_) stream_.clear();
  return count;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream.is_open()) return std::nullopt;
  std::string bytes;
  std::vector<char> chunk(kReadChunkBytes);
  while (stream.read(chunk.data(), std::streamsize(chunk.size())) || stream.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<std::size_t>(stream.gcount()));
  }
  if (stream.bad()) return std::nullopt;
  return bytes;
}

LineReader::LineReader(ByteSource& source, std::uint64_t startOffset, std::size_t keptBytes,
                       std::size_t chunkBytes)
    : source_(source),
      buffer_(std::max<std::size_t>(chunkBytes, 1)),
      bufferOffset_(startOffset),
      lineOffset_(startOffset),
      keptBytes_(keptBytes) {}

bool LineReader::Refill() {
  bufferOffset_ += end_;
  begin_ = 0;
  end_ = std::min(source_.ReadAt(bufferOffset_, buffer_.data(), buffer_.size()), buffer_.size());
  return end_ > 0;
}

void LineReader::Keep(const char* bytes, std::size_t count) {
  const std::size_t room = keptBytes_ - std::min(keptBytes_, carry_.size());
  carry_.append(bytes, std::min(count, room));
}

bool LineReader::Next(std::string_view& line) {
  if (ended_) return false;
  if (skipLineFeed_) {
    skipLineFeed_ = false;
    if (begin_ == end_ && !Refill()) {
      ended_ = true;
      return false;
    }
    if (buffer_[begin_] == kLineFeed) ++begin_;
  }
  lineOffset_ = bufferOffset_ + begin_;
  carry_.clear();
  bool spansChunks = false;
  for (;;) {
    if (begin_ == end_ && !Refill()) {
      ended_ = true;
      line = carry_;
      return spansChunks;  // only a line with bytes in it is a line
    }
    const char* start = buffer_.data() + begin_;
    const char* stop = FindLineBreak(start, buffer_.data() + end_);
    const std::size_t length = std::size_t(stop - start);
    if (stop == buffer_.data() + end_) {
      Keep(start, length);
      spansChunks = true;
      begin_ = end_;
      continue;
    }
    if (spansChunks) {
      Keep(start, length);
      line = carry_;
    } else {
      line = std::string_view(start, std::min(length, keptBytes_));
    }
    begin_ += length + 1;
    switch (*stop) {
      case kEndOfFile:
        ended_ = true;
        return spansChunks || length > 0;
      case kCarriageReturn:
        if (begin_ < end_) {
          if (buffer_[begin_] == kLineFeed) ++begin_;
        } else {
          skipLineFeed_ = true;
        }
        return true;
      default:
        return true;
    }
  }
}

TextLines ReadAllLines(ByteSource& source) {
  TextLines lines;
  LineReader reader(source);
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

// ---- Line kinds ----------------------------------------------------------------------------

std::optional<std::string_view> MarkedName(std::string_view line, char mark) {
  if (line.empty() || line[0] != mark) return std::nullopt;
  const std::size_t closing = line.find(mark, 1);
  if (closing == std::string_view::npos || closing == 1) return std::nullopt;
  return line.substr(1, closing - 1);
}

bool IsEndMarker(std::string_view line) {
  static constexpr char kMarker[] = ".END";
  if (line.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (UpperAscii(line[i]) != kMarker[i]) return false;
  }
  return true;
}

// ---- Indexes -------------------------------------------------------------------------------

std::size_t GameCount(const GameIndex& index) {
  return std::min({index.titles.size(), index.GameStarts.size(), index.GameLengths.size(),
                   index.gameOffsets.size()});
}

std::size_t SectionCount(const SectionIndex& index) {
  const std::size_t startsRoom = index.SectionStarts.empty() ? 0 : index.SectionStarts.size() - 1;
  return std::min({index.names.size(), startsRoom, index.sectionOffsets.size()});
}

namespace {

// Keeps the tables of an index the same length after memory ran out halfway through adding an
// item: the index keeps the entries found before, as after a failed read.
void EvenUp(GameIndex& index) {
  const std::size_t count = GameCount(index);
  index.titles.resize(count);
  index.GameStarts.resize(count);
  index.GameLengths.resize(count);
  index.gameOffsets.resize(count);
}

// The same while the closing element of the starts is not added yet.
void EvenUp(SectionIndex& index) {
  const std::size_t count =
      std::min({index.names.size(), index.SectionStarts.size(), index.sectionOffsets.size()});
  index.names.resize(count);
  index.SectionStarts.resize(count);
  index.sectionOffsets.resize(count);
}

}  // namespace

// The index scan. Indexing looks at one kind of line at a time (a title line while no game is
// open, an end marker inside one, a header line in CODELIST.INF), and each kind begins with a
// byte of its own. So the scan counts line ends 64 bytes at a time from bit masks and looks
// closer only at lines that begin with the wanted byte.
namespace {

struct BlockMasks {
  std::uint64_t lineFeeds = 0;
  std::uint64_t returns = 0;
};

#if defined(__SSE2__)
std::uint64_t EqualMask(const char* block, char wanted) {
  const __m128i pattern = _mm_set1_epi8(wanted);
  std::uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    mask |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern))))
            << (16 * part);
  }
  return mask;
}
#else
std::uint64_t EqualMask(const char* block, char wanted) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  std::uint64_t mask = 0;
  for (int part = 0; part < 8; ++part) {
    std::uint64_t word;
    std::memcpy(&word, block + 8 * part, sizeof word);
    const std::uint64_t diff = word ^ (kOnes * static_cast<unsigned char>(wanted));
    const std::uint64_t zeroHighBits = ~(((diff & kLow7) + kLow7) | diff | kLow7);
    // Gathers the high bit of byte i into bit i (little-endian load: byte i is bits 8i..8i+7).
    mask |= (((zeroHighBits >> 7) * 0x0102040810204080ull) >> 56) << (8 * part);
  }
  return mask;
}
#endif

int PopCount(std::uint64_t bits) { return __builtin_popcountll(bits); }
int LowestBit(std::uint64_t bits) { return __builtin_ctzll(bits); }

constexpr std::size_t kSpanningChunkBytes = 4096;

std::uint64_t BitsBelow(int bit) { return bit >= 64 ? ~0ull : (1ull << bit) - 1; }

// Visits, in file order, every line that begins with the wanted byte: visit(number, offset, line)
// gets the line (cut to kIndexedLineBytes) and returns the byte wanted from then on. Lines are
// those LineReader hands out. Returns the number of lines read, at most lineLimit.
template <typename Visit>
std::int32_t ScanMarkedLines(ByteSource& source, std::int32_t lineLimit, char wanted, Visit visit) {
  std::vector<char> buffer(kReadChunkBytes + 64);
  std::uint64_t chunkOffset = 0;
  std::uint64_t linesEnded = 0;
  bool previousWasReturn = false;
  bool startsLine = true;   // the next byte begins a line
  bool lastWasBreak = true;  // no bytes since the last line end: no partial line
  const std::uint64_t limit = std::uint64_t(std::max(lineLimit, 0));
  for (;;) {
    const std::size_t got =
        std::min(source.ReadAt(chunkOffset, buffer.data(), kReadChunkBytes), kReadChunkBytes);
    if (got == 0) break;
    const char* data = buffer.data();
    const void* endOfFile = std::memchr(data, kEndOfFile, got);
    const std::size_t valid = endOfFile ? std::size_t(static_cast<const char*>(endOfFile) - data) : got;
    std::memset(buffer.data() + valid, 0, 64);  // the last block reads zeros past the data
    for (std::size_t at = 0; at < valid; at += 64) {
      const char* block = data + at;
      const std::size_t length = std::min<std::size_t>(64, valid - at);
      const std::uint64_t inside = BitsBelow(int(length));
      const std::uint64_t feeds = EqualMask(block, kLineFeed) & inside;
      const std::uint64_t returns = EqualMask(block, kCarriageReturn) & inside;
      const std::uint64_t swallowed = (returns << 1) | (previousWasReturn ? 1 : 0);
      const std::uint64_t ends = returns | (feeds & ~swallowed);
      const std::uint64_t starts =
          ((feeds << 1) | ((returns << 1) & ~feeds) |
           (startsLine && !(previousWasReturn && (feeds & 1)) ? 1 : 0)) & inside;
      std::uint64_t candidates = starts & EqualMask(block, wanted);
      while (candidates != 0) {
        const int bit = LowestBit(candidates);
        const std::uint64_t number = linesEnded + PopCount(ends & BitsBelow(bit));
        if (number >= limit) return lineLimit;
        const std::uint64_t offset = chunkOffset + at + std::size_t(bit);
        const char* lineStart = block + bit;
        const char* lineEnd = FindLineBreak(lineStart, data + valid);
        std::string_view line;
        std::optional<LineReader> spanning;
        if (lineEnd < data + valid || endOfFile) {
          line = std::string_view(lineStart, std::min(std::size_t(lineEnd - lineStart), kIndexedLineBytes));
        } else {
          // The line runs on into the next chunk: read it whole from its own offset.
          spanning.emplace(source, offset, kIndexedLineBytes, kSpanningChunkBytes);
          if (!spanning->Next(line)) line = std::string_view();
        }
        char next = wanted;
        try {
          next = visit(std::int32_t(number), offset, line);
        } catch (const std::bad_alloc&) {
          return std::int32_t(number);
        }
        candidates &= ~BitsBelow(bit + 1);
        if (next != wanted) {
          wanted = next;
          candidates = starts & EqualMask(block, wanted) & ~BitsBelow(bit + 1);
        }
      }
      linesEnded += std::uint64_t(PopCount(ends));
      previousWasReturn = (returns >> (length - 1)) & 1;
      startsLine = ((feeds | returns) >> (length - 1)) & 1;
      lastWasBreak = startsLine;
    }
    if (endOfFile) break;
    chunkOffset += got;
  }
  return std::int32_t(std::min(linesEnded + (lastWasBreak ? 0 : 1), limit));
}

}  // namespace

GameIndex BuildGameIndex(ByteSource& source, std::int32_t lineLimit) {
  GameIndex index;
  std::int32_t start = 0;
  std::uint64_t startOffset = 0;
  std::string title;
  bool gameOpen = false;
  ScanMarkedLines(source, lineLimit, kQuote,
                  [&](std::int32_t n, std::uint64_t offset, std::string_view line) {
                    if (!gameOpen) {
                      const auto name = MarkedName(line, kQuote);
                      if (!name) return kQuote;
                      title.assign(*name);
                      start = n;
                      startOffset = offset;
                      gameOpen = true;
                      return kEndMarkerStart;
                    }
                    if (!IsEndMarker(line)) return kEndMarkerStart;
                    try {
                      index.titles.push_back(title);
                      index.GameStarts.push_back(start);
                      index.GameLengths.push_back(n - start + 1);
                      index.gameOffsets.push_back(startOffset);
                    } catch (const std::bad_alloc&) {
                      EvenUp(index);
                      throw;
                    }
                    gameOpen = false;
                    return kQuote;
                  });
  return index;
}

SectionIndex BuildSectionIndex(ByteSource& source, std::int32_t lineLimit) {
  SectionIndex index;
  const std::int32_t linesRead = ScanMarkedLines(
      source, lineLimit, kHash, [&](std::int32_t n, std::uint64_t offset, std::string_view line) {
        if (const auto name = MarkedName(line, kHash)) {
          try {
            index.names.emplace_back(*name);
            index.SectionStarts.push_back(n);
            index.sectionOffsets.push_back(offset);
          } catch (const std::bad_alloc&) {
            EvenUp(index);
            throw;
          }
        }
        return kHash;
      });
  try {
    index.SectionStarts.push_back(linesRead);
  } catch (const std::bad_alloc&) {
    // No room for the closing element: the last section gives up its start to hold it.
    if (!index.SectionStarts.empty()) {
      index.SectionStarts.back() = linesRead;
      index.names.pop_back();
      index.sectionOffsets.pop_back();
    }
  }
  return index;
}

GameIndex BuildGameIndexFromFile(const std::string& path) {
  FileByteSource source(path);
  return BuildGameIndex(source);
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
    case kHash: {
      std::string quoted(line);
      quoted[0] = kQuote;
      const std::size_t hash = quoted.find(kHash);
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
                     LineReader& reader, std::string_view& firstLine) {
  if (offset > 0) {
    char before = 0;
    if (source.ReadAt(offset - 1, &before, 1) != 1) return false;
    if (before != kLineFeed && before != kCarriageReturn) return false;
  }
  if (!reader.Next(firstLine)) return false;
  const auto found = MarkedName(firstLine, mark);
  return found && *found == name;
}

// Reads lineCount lines starting at line number start into the document, each through convert.
// The fast way seeks to the stored offset; the line count is the truth when the file changed.
template <typename Convert>
void ReadLinesAt(ByteSource& source, std::uint64_t offset, std::int32_t start,
                 std::int32_t lineCount, char mark, std::string_view name, TextLines& document,
                 Convert convert) {
  if (lineCount <= 0) return;
  try {
    std::string_view line;
    {
      LineReader seeking(source, offset, kWholeLine, kLoadChunkBytes);
      if (StillStartsWith(source, offset, mark, name, seeking, line)) {
        convert(line, document);
        for (std::int32_t i = 1; i < lineCount && seeking.Next(line); ++i) convert(line, document);
        return;
      }
    }
    LineReader counting(source, 0, kWholeLine, kReadChunkBytes);
    for (std::int32_t i = 0; i < start; ++i) {
      if (!counting.Next(line)) return;
    }
    for (std::int32_t i = 0; i < lineCount && counting.Next(line); ++i) convert(line, document);
  } catch (const std::bad_alloc&) {
    // The document keeps the lines read before memory ran out, as after a failed read.
  }
}

void AppendUnchanged(std::string_view line, TextLines& document) { document.emplace_back(line); }

}  // namespace

bool LoadGame(const GameIndex& index, std::ptrdiff_t item, ByteSource& source, TextLines& document) {
  if (item < 0 || std::size_t(item) >= GameCount(index)) return false;
  document.clear();
  const std::int32_t start = index.GameStarts[item];
  if (start < 0) return true;
  ReadLinesAt(source, index.gameOffsets[item], start, index.GameLengths[item], kQuote,
              index.titles[item], document, AppendUnchanged);
  return true;
}

bool LoadSection(const SectionIndex& index, std::ptrdiff_t item, ByteSource& source,
                 TextLines& document) {
  if (item < 0 || std::size_t(item) >= SectionCount(index)) return false;
  document.clear();
  const std::int32_t start = index.SectionStarts[item];
  const std::int32_t next = index.SectionStarts[item + 1];
  if (start < 0 || next < start) return true;
  ReadLinesAt(source, index.sectionOffsets[item], start, next - start, kHash, index.names[item],
              document, AppendConvertedSectionLine);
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

}  // namespace brisvane
