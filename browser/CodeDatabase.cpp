#include "CodeDatabase.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "AsciiText.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define BRISVANE_X86_KERNELS 1
#include <immintrin.h>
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

// The end of one line: eight bytes at a time, looking closer only at words that hold a byte
// below 27, the highest of the three line-breaking bytes.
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
// byte of its own. So the scan jumps from one wanted byte to the next, looks closer only where it
// begins a line, and counts the line ends in between in bulk.
namespace {

constexpr std::size_t kSpanningChunkBytes = 4096;
constexpr std::size_t kLookBehindBytes = 16;  // room before the data for the byte before it

// The wide kernels read whole blocks: this many bytes after the data must be readable.
constexpr std::size_t kTrailingBytes = 64;

std::uint64_t BitsBelow(int bit) { return bit >= 64 ? ~0ull : (1ull << bit) - 1; }

// Line ends in [from, end): every CR, and every LF that does not follow a CR. from[-1] must be
// readable: the byte before, or an LF at the very start of the data. The wide kernels take the
// bulk where the processor has them; the plain loop takes the rest.
std::uint64_t CountLineEndsPlain(const char* from, const char* end) {
  std::uint64_t count = 0;
  for (; from < end; ++from) {
    count += *from == kCarriageReturn || (*from == kLineFeed && from[-1] != kCarriageReturn);
  }
  return count;
}

#if defined(BRISVANE_X86_KERNELS)
__attribute__((target("sse2"))) std::uint64_t CountLineEndsSse2(const char* from,
                                                                  const char* end) {
  const __m128i lineFeed = _mm_set1_epi8(kLineFeed);
  const __m128i carriageReturn = _mm_set1_epi8(kCarriageReturn);
  std::uint64_t count = 0;
  while (end - from >= 64) {
    // A byte lane adds at most 4 per round (0xFF is -1), so 63 rounds fit its 8 bits.
    __m128i lanes = _mm_setzero_si128();
    for (int round = 0; round < 63 && end - from >= 64; ++round, from += 64) {
      for (int part = 0; part < 64; part += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + part));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + part - 1));
        lanes = _mm_sub_epi8(
            lanes, _mm_or_si128(_mm_cmpeq_epi8(bytes, carriageReturn),
                                _mm_andnot_si128(_mm_cmpeq_epi8(before, carriageReturn),
                                                 _mm_cmpeq_epi8(bytes, lineFeed))));
      }
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += std::uint64_t(_mm_cvtsi128_si32(sums)) +
             std::uint64_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  // The last bytes as one block: the data is followed by kTrailingBytes that may be read.
  std::uint64_t ends = 0;
  for (int part = 0; part < 64; part += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + part));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + part - 1));
    const __m128i endsHere = _mm_or_si128(_mm_cmpeq_epi8(bytes, carriageReturn),
                                          _mm_andnot_si128(_mm_cmpeq_epi8(before, carriageReturn),
                                                           _mm_cmpeq_epi8(bytes, lineFeed)));
    ends |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(endsHere))) << part;
  }
  return count + std::uint64_t(__builtin_popcountll(ends & BitsBelow(int(end - from))));
}

__attribute__((target("avx2,popcnt"))) std::uint64_t CountLineEndsAvx2(const char* from,
                                                                  const char* end) {
  const __m256i lineFeed = _mm256_set1_epi8(kLineFeed);
  const __m256i carriageReturn = _mm256_set1_epi8(kCarriageReturn);
  std::uint64_t count = 0;
  while (end - from >= 64) {
    // A byte lane adds at most 2 per round, so 127 rounds fit its 8 bits.
    __m256i lanes = _mm256_setzero_si256();
    for (int round = 0; round < 127 && end - from >= 64; ++round, from += 64) {
      for (int part = 0; part < 64; part += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + part));
        const __m256i before =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + part - 1));
        lanes = _mm256_sub_epi8(
            lanes, _mm256_or_si256(_mm256_cmpeq_epi8(bytes, carriageReturn),
                                   _mm256_andnot_si256(_mm256_cmpeq_epi8(before, carriageReturn),
                                                       _mm256_cmpeq_epi8(bytes, lineFeed))));
      }
    }
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    count += std::uint64_t(_mm_cvtsi128_si32(halves)) +
             std::uint64_t(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
  }
  std::uint64_t ends = 0;
  for (int part = 0; part < 64; part += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + part));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + part - 1));
    const __m256i endsHere =
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, carriageReturn),
                        _mm256_andnot_si256(_mm256_cmpeq_epi8(before, carriageReturn),
                                            _mm256_cmpeq_epi8(bytes, lineFeed)));
    ends |= std::uint64_t(std::uint32_t(_mm256_movemask_epi8(endsHere))) << part;
  }
  return count + std::uint64_t(__builtin_popcountll(ends & BitsBelow(int(end - from))));
}

using LineEndCounter = std::uint64_t (*)(const char*, const char*);

LineEndCounter ChooseLineEndCounter() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return CountLineEndsAvx2;
  if (__builtin_cpu_supports("sse2")) return CountLineEndsSse2;
  return CountLineEndsPlain;
}

std::uint64_t CountLineEnds(const char* from, const char* end) {
  static const LineEndCounter counter = ChooseLineEndCounter();
  return counter(from, end);
}
#else
std::uint64_t CountLineEnds(const char* from, const char* end) {
  return CountLineEndsPlain(from, end);
}
#endif

// Visits, in file order, every line that begins with the wanted byte: visit(number, offset, line)
// gets the line (cut to kIndexedLineBytes) and returns the byte wanted from then on. Lines are
// those LineReader hands out. Returns the number of lines read, at most lineLimit.
template <typename Visit>
std::int32_t ScanMarkedLines(ByteSource& source, std::int32_t lineLimit, char wanted, Visit visit) {
  std::vector<char> storage(kLookBehindBytes + kReadChunkBytes + kTrailingBytes);
  char* const data = storage.data() + kLookBehindBytes;
  data[-1] = kLineFeed;  // the data's first byte begins a line
  const std::uint64_t limit = std::uint64_t(std::max(lineLimit, 0));
  std::uint64_t chunkOffset = 0;
  std::uint64_t linesEnded = 0;
  for (;;) {
    const std::size_t got =
        std::min(source.ReadAt(chunkOffset, data, kReadChunkBytes), kReadChunkBytes);
    if (got == 0) break;
    const char* endOfFile = static_cast<const char*>(std::memchr(data, kEndOfFile, got));
    const char* const end = endOfFile ? endOfFile : data + got;
    const char* counted = data;  // the line ends before this are in linesEnded
    for (const char* search = data; search < end;) {
      const char* mark =
          static_cast<const char*>(std::memchr(search, wanted, std::size_t(end - search)));
      if (!mark) break;
      search = mark + 1;
      if (mark[-1] != kLineFeed && mark[-1] != kCarriageReturn) continue;
      linesEnded += CountLineEnds(counted, mark);
      counted = mark;
      if (linesEnded >= limit) return lineLimit;
      const std::uint64_t offset = chunkOffset + std::uint64_t(mark - data);
      const char* lineEnd = FindLineBreak(mark, end);
      std::string_view line;
      std::optional<LineReader> spanning;
      if (lineEnd < end || endOfFile) {
        line = std::string_view(mark, std::min(std::size_t(lineEnd - mark), kIndexedLineBytes));
      } else {
        // The line runs on into the next chunk: read it whole from its own offset.
        spanning.emplace(source, offset, kIndexedLineBytes, kSpanningChunkBytes);
        if (!spanning->Next(line)) line = std::string_view();
      }
      try {
        wanted = visit(std::int32_t(linesEnded), offset, line);
      } catch (const std::bad_alloc&) {
        return std::int32_t(linesEnded);
      }
    }
    linesEnded += CountLineEnds(counted, end);
    if (end > data) data[-1] = end[-1];
    if (endOfFile) break;
    chunkOffset += got;
  }
  const bool partialLastLine = data[-1] != kLineFeed && data[-1] != kCarriageReturn;
  return std::int32_t(std::min(linesEnded + (partialLastLine ? 1 : 0), limit));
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

bool LoadGame(const GameIndex& index, std::ptrdiff_t item, ByteSource& source,
              TextLines& document) {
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
