#include "shared/LineEnds.h"
#include "shared/LineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisvane {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

LineReaderOptions InChunksOf(std::size_t chunkBytes, bool endsAtCtrlZ = true) {
  LineReaderOptions options;
  options.chunkBytes = chunkBytes;
  options.endsAtCtrlZ = endsAtCtrlZ;
  return options;
}

Lines ReadAll(const std::string& text, const LineReaderOptions& options) {
  MemoryByteSource source(text);
  LineReader reader(source, options);
  Lines lines;
  SourceLine line;
  while (reader.Next(line)) lines.emplace_back(line.text);
  return lines;
}

const std::size_t kChunkSizes[] = {1, 2, 3, kReadChunkBytes};

struct LinesCase {
  std::string text;
  Lines lines;
  // Where a Ctrl+Z that is a byte of its line gives other lines than one that ends the file.
  std::optional<Lines> ctrlZInLine = std::nullopt;
  const Lines& WithCtrlZInLine() const { return ctrlZInLine ? *ctrlZInLine : lines; }
};

const LinesCase kLinesCases[] = {
    {"", {}},
    {"a", {"a"}},
    {"a\n", {"a"}},
    {"a\r", {"a"}},
    {"a\r\n", {"a"}},
    {"\n", {""}},
    {"a\r\nb", {"a", "b"}},
    {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    {"a\n\r\nb\r\n", {"a", "", "b"}},
    {"a\n\rb", {"a", "", "b"}},
    {"a\r\r\n", {"a", ""}},
    {"a\n\nb\n", {"a", "", "b"}},
    {"\r\n\r\n", {"", ""}},
    {"\n\r", {"", ""}},
    {"a\x1a" "b\r\n", {"a"}, Lines{"a\x1a" "b"}},
    {"a\r\n\x1a" "b\r\n", {"a"}, Lines{"a", "\x1a" "b"}},
    {"a\r\x1a", {"a"}, Lines{"a", "\x1a"}},
    {"\x1a", {}, Lines{"\x1a"}},
    {"a\0b\r\n\0\r\n"s, {"a\0b"s, "\0"s}},
    {"  x \t\r\n\t\r\n", {"  x \t", "\t"}},
};

TEST(LineReader, SplitsAtLineEndsWhateverTheChunkSize) {
  for (const LinesCase& row : kLinesCases) {
    SCOPED_TRACE("text " + ::testing::PrintToString(row.text));
    EXPECT_EQ(SplitLines(row.text), row.WithCtrlZInLine()) << "a whole text in memory";
    for (std::size_t chunk : kChunkSizes) {
      SCOPED_TRACE("chunk " + std::to_string(chunk));
      EXPECT_EQ(ReadAll(row.text, InChunksOf(chunk)), row.lines) << "Ctrl+Z ends the file";
      EXPECT_EQ(ReadAll(row.text, InChunksOf(chunk, false)), row.WithCtrlZInLine()) << "Ctrl+Z in the line";
    }
  }
}

// The index passes over the lines it does not look at; it must count them as reading them does.
TEST(LineReader, PassingOverCountsTheLinesThatReadingHandsOut) {
  for (const LinesCase& row : kLinesCases) {
    for (std::size_t chunk : kChunkSizes) {
      SCOPED_TRACE("text " + ::testing::PrintToString(row.text) + ", chunk " + std::to_string(chunk));
      MemoryByteSource source(row.text);
      LineReader reader(source, InChunksOf(chunk));
      SourceLine line;
      EXPECT_FALSE(reader.NextBeginningWith('~', line));
      EXPECT_EQ(reader.LinesRead(), std::int64_t(row.lines.size()));
    }
  }
}

TEST(LineReader, NumbersAndOffsetsPointAtEachLineStart) {
  const std::string text = "ab\r\ncd\ref\n\ngh";
  for (std::size_t chunk : {std::size_t(1), std::size_t(3), kReadChunkBytes}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    MemoryByteSource source(text);
    LineReader reader(source, InChunksOf(chunk));
    std::vector<std::uint64_t> offsets;
    std::vector<std::int64_t> numbers;
    SourceLine line;
    while (reader.Next(line)) {
      offsets.push_back(line.offset);
      numbers.push_back(line.number);
    }
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 4, 7, 10, 11}));
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
  }
}

TEST(LineReader, ALineBeyondTheKeptBytesIsCutButCountsOnce) {
  const std::string text = "\"Title\"" + std::string(5000, 'x') + "\"\r\nnext\r\n";
  for (std::size_t chunk : {std::size_t(64), kReadChunkBytes}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    MemoryByteSource source(text);
    LineReaderOptions options = InChunksOf(chunk);
    options.keptBytes = 16;
    LineReader reader(source, options);
    SourceLine line;
    ASSERT_TRUE(reader.Next(line, '"'));
    EXPECT_EQ(line.text, "\"Title\"xxxxxxxxx");
    EXPECT_TRUE(line.cut);
    EXPECT_TRUE(line.markInCutPart);
    ASSERT_TRUE(reader.Next(line, '"'));
    EXPECT_EQ(line.text, "next");
    EXPECT_FALSE(line.cut);
    EXPECT_EQ(line.offset, 5010u);
    EXPECT_EQ(line.number, 1);
    EXPECT_FALSE(reader.Next(line));
  }
  EXPECT_EQ(SplitLines(text, 16), (Lines{"\"Title\"xxxxxxxxx", "next"}));
  EXPECT_EQ(SplitLines(text).front().size(), 5008u) << "whole lines unless told otherwise";
}

TEST(LineReader, ACutSourceCutsItsUnfinishedLastLineOnly) {
  struct Row {
    std::string text;
    bool endsAtCtrlZ;
    std::vector<bool> cut;
  } const rows[] = {
      {"a\nb", false, {false, true}},
      {"a\nb\n", false, {false, false}},
      {"a\nb\x1a" "c", true, {false, false}},
      {"a\nb\x1a" "c", false, {false, true}},
  };
  for (const Row& row : rows) {
    for (std::size_t chunk : kChunkSizes) {
      SCOPED_TRACE(row.text + " in chunks of " + std::to_string(chunk));
      MemoryByteSource source(row.text);
      LineReaderOptions options = InChunksOf(chunk, row.endsAtCtrlZ);
      options.sourceIsCut = true;
      LineReader reader(source, options);
      std::vector<bool> cut;
      SourceLine line;
      while (reader.Next(line)) cut.push_back(line.cut);
      EXPECT_EQ(cut, row.cut);
    }
  }
}

// The bulk count of the index's scan past lines it does not look at, with every kernel on the same
// table; the bytes sit at every alignment and on both sides of a 64-byte block.
TEST(LineReader, EveryLineEndKernelCountsAlike) {
  const std::string pieces[] = {"", "x", "\r", "\n", "\r\n", "\n\r", "\r\r\n\n"};
  for (const std::string& piece : pieces) {
    for (std::size_t pad = 0; pad < 150; pad += 7) {
      const std::string text = std::string(pad, 'y') + piece + std::string(pad % 70, 'z') + piece;
      std::vector<char> storage(1 + text.size() + kLineEndsTrailingBytes, '\r');
      std::copy(text.begin(), text.end(), storage.begin() + 1);
      storage[0] = '\n';
      const char* from = storage.data() + 1;
      std::uint64_t expected = 0;
      for (std::size_t i = 0; i < text.size(); ++i) {
        expected += text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'));
      }
      SCOPED_TRACE("piece " + ::testing::PrintToString(piece) + ", pad " + std::to_string(pad));
      for (LineEndKernel kernel : {LineEndKernel::Plain, LineEndKernel::Sse2, LineEndKernel::Avx2}) {
        std::uint64_t ends = 0;
        EXPECT_EQ(FindLineBeginningWithKernel(kernel, from, from + text.size(), '"', ends), from + text.size());
        EXPECT_EQ(ends, expected);
      }
    }
  }
}

// Line ends in every byte for longer than a vector lane's count can hold before it is summed.
TEST(LineReader, EveryLineEndKernelCountsLongRunsOfLineEnds) {
  for (const char end : {'\r', '\n'}) {
    const std::string text(20000, end);
    std::vector<char> storage(1 + text.size() + kLineEndsTrailingBytes, 'x');
    std::copy(text.begin(), text.end(), storage.begin() + 1);
    const char* from = storage.data() + 1;
    for (LineEndKernel kernel : {LineEndKernel::Plain, LineEndKernel::Sse2, LineEndKernel::Avx2}) {
      std::uint64_t ends = 0;
      EXPECT_EQ(FindLineBeginningWithKernel(kernel, from, from + text.size(), '"', ends), from + text.size());
      EXPECT_EQ(ends, text.size()) << int(end);
    }
  }
}

// The index's search for a line's first byte, with every kernel: the byte at every position of
// texts around the 16- and 64-byte steps, and absent; nothing past the end is ever found.
TEST(LineReader, EveryKernelFindsAByteAlike) {
  for (std::size_t size = 0; size < 140; size += 3) {
    for (std::size_t at = 0; at <= size; ++at) {
      std::string text(size, 'x');
      if (at < size) text[at] = '"';
      const std::string withQuoteAfter = text + '"';
      const char* from = withQuoteAfter.data();
      for (LineEndKernel kernel : {LineEndKernel::Plain, LineEndKernel::Sse2, LineEndKernel::Avx2}) {
        EXPECT_EQ(FindByteWith(kernel, from, from + size, '"') - from, std::ptrdiff_t(at))
            << "size " << size << ", quote at " << at;
      }
    }
  }
}

// Where a line read whole ends, with every kernel: each line-breaking byte at every position of
// texts around the 8-, 16- and 32-byte steps, after bytes below it such as a tab, and absent.
TEST(LineReader, EveryKernelFindsALineBreakAlike) {
  for (const char lineBreak : {'\r', '\n'}) {
    for (std::size_t size = 0; size < 100; size += 3) {
      for (std::size_t at = 0; at <= size; ++at) {
        std::string text(size, '\t');
        if (at < size) text[at] = lineBreak;
        std::vector<char> storage(text.size() + kLineEndsTrailingBytes, '\n');
        std::copy(text.begin(), text.end(), storage.begin());
        const char* from = storage.data();
        for (LineEndKernel kernel : {LineEndKernel::Plain, LineEndKernel::Sse2, LineEndKernel::Avx2}) {
          EXPECT_EQ(FindLineBreakWith(kernel, from, from + size) - from, std::ptrdiff_t(at))
              << "size " << size << ", break at " << at;
        }
      }
    }
  }
}

// The index's one pass from a line that matters to the next: with every kernel, a quote after
// each kind of line end, after none, at every alignment around the 64-byte steps, and one just
// past the end, which is never found; the line ends before the line found are counted.
TEST(LineReader, EveryKernelFindsALineBeginningWithAMarkAlike) {
  const std::string breaks[] = {"\n", "\r", "\r\n", "x", "\n\r", ""};
  for (const std::string& before : breaks) {
    for (std::size_t pad = 0; pad < 140; pad += 5) {
      const std::string text = std::string(pad % 3, '\r') + std::string(pad, 'y') + before + "\"q\r\n";
      const std::size_t size = pad % 2 ? text.size() : pad % 3 + pad + before.size();
      std::vector<char> storage(1 + text.size() + kLineEndsTrailingBytes, '\n');
      std::copy(text.begin(), text.end(), storage.begin() + 1);
      storage[1 + text.size()] = '"';
      const char* from = storage.data() + 1;
      std::size_t expectedAt = size;
      std::uint64_t expectedEnds = 0;
      for (std::size_t i = 0; i < size; ++i) {
        const char previous = from[std::ptrdiff_t(i) - 1];
        if (text[i] == '"' && (previous == '\r' || previous == '\n')) {
          expectedAt = i;
          break;
        }
        expectedEnds += text[i] == '\r' || (text[i] == '\n' && previous != '\r');
      }
      SCOPED_TRACE("before " + ::testing::PrintToString(before) + ", pad " + std::to_string(pad));
      for (LineEndKernel kernel : {LineEndKernel::Plain, LineEndKernel::Sse2, LineEndKernel::Avx2}) {
        std::uint64_t ends = 0;
        EXPECT_EQ(FindLineBeginningWithKernel(kernel, from, from + size, '"', ends) - from, std::ptrdiff_t(expectedAt));
        EXPECT_EQ(ends, expectedEnds);
      }
    }
  }
}

}  // namespace
}  // namespace brisvane
