#pragma once
// The one rule for where a line ends, in both programs: the database index and its loads, the
// memos' text, code files and the Linux settings files all split through LineReader, so no two
// of them can disagree on a line.
//
// A line ends at CR LF, CR or LF; NUL and every other byte stay in the line, and nothing is
// trimmed. An unterminated last line is a line; a line end at the very end starts no further
// one, so an empty text has no lines. Where a text ends is the one thing callers choose
// (LineReaderOptions::endsAtCtrlZ), besides how much of a long line they keep.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

inline bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Where a file's bytes come from. A source never fails loudly: an empty read is its end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies up to size bytes starting at offset into buffer and returns how many it copied; it
  // may copy fewer, and copies none only at the end of the data or after a read error.
  virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
};

class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

// A line that the Windows edit control and the list boxes still lay out; longer lines are cut.
inline constexpr std::size_t kLineByteLimit = 64 * 1024;
inline constexpr std::size_t kReadChunkBytes = 256 * 1024;

// Kept bytes that cut no line.
inline constexpr std::size_t kWholeLines = std::numeric_limits<std::size_t>::max();

struct LineReaderOptions {
  std::uint64_t startOffset = 0;  // taken as a line start
  std::size_t keptBytes = kLineByteLimit;
  std::size_t chunkBytes = kReadChunkBytes;
  // The code databases come from DOS tools, which end a text file at a Ctrl+Z (character 26)
  // and may leave bytes after it that were never meant as lines. Text a player types or pastes
  // into a memo, and the files saved from one, never had that mark: there a Ctrl+Z is a byte of
  // its line like any other, so that the same text always gives the same codes.
  bool endsAtCtrlZ = true;
  // The source holds only the start of the data, stopped at a size limit: a last line that no
  // line end closes is cut, like a line beyond the kept bytes.
  bool sourceIsCut = false;
};

struct SourceLine {
  std::string_view text;    // without its line end, cut to the kept bytes; valid until the next read
  std::int64_t number = 0;  // 0-based, counted from the start offset
  std::uint64_t offset = 0;  // of its first byte in the source
  bool cut = false;          // the line is longer than text, which its reader must never parse
  // The mark searched for or watched occurs again in what was cut off.
  bool markInCutPart = false;
};

class LineReader {
 public:
  static constexpr int kNoWatchedMark = -1;

  explicit LineReader(ByteSource& source, const LineReaderOptions& options = {});

  // The next line; false once the data ends (its end, a Ctrl+Z, a failed read).
  // With a watched mark, markInCutPart tells whether it occurs in what a cut removed.
  bool Next(SourceLine& line, int watchedMark = kNoWatchedMark);
  // The next line whose first byte is mark, counting the lines passed over in bulk.
  bool NextBeginningWith(char mark, SourceLine& line);
  // Lines handed out or passed over so far; once the data ended, every line the source holds.
  std::int64_t LinesRead() const { return number_; }
  // The data ended at a Ctrl+Z (with endsAtCtrlZ), not at the source's end.
  bool EndedAtCtrlZ() const { return endedAtCtrlZ_; }

 private:
  bool Available();
  bool Refill();
  char Before(std::size_t at) const { return at == 0 ? data()[-1] : data()[at - 1]; }
  bool ReadLine(SourceLine& line, int watchedMark);
  void Keep(const char* bytes, std::size_t count, int watchedMark, SourceLine& line);
  char* data() { return storage_.get() + kLookBehindBytes; }
  const char* data() const { return storage_.get() + kLookBehindBytes; }

  static constexpr std::size_t kLookBehindBytes = 16;

  ByteSource& source_;
  LineReaderOptions options_;
  std::unique_ptr<char[]> storage_;  // look-behind, chunk, and the bytes the line-end count may read past it
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t bufferOffset_;  // source offset of data()[0]
  std::int64_t number_ = 0;
  std::string carry_;           // a line that spans chunks
  bool sourceEnded_ = false;    // no more bytes will come
  bool endedAtCtrlZ_ = false;   // by a Ctrl+Z, before any cut of the source
  bool counted_ = false;        // an unterminated last line passed over is counted
};

// The lines of a whole text in memory, each cut to keptBytes; a Ctrl+Z is a byte of its line.
std::vector<std::string> SplitLines(std::string_view text, std::size_t keptBytes = kWholeLines);

// A whole text in memory read line by line as SplitLines splits it, without holding its lines:
// every byte of a line kept, a Ctrl+Z a byte like any other. textIsCut: the text is the start of a
// file read up to a size limit (sourceIsCut).
inline LineReaderOptions WholeTextOptions(bool textIsCut) {
  LineReaderOptions options;
  options.endsAtCtrlZ = false;
  options.keptBytes = kWholeLines;
  options.sourceIsCut = textIsCut;
  return options;
}

}  // namespace brisvane
