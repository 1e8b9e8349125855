#pragma once
// The code database beside Vantrel: CODELIST.TXT (games: a quoted title line through a ".END"
// line) and CODELIST.INF (sections: "#Name#" header lines, converted into the games' shape when
// loaded). Both are indexed once; a click reads one game or section again from its file.
//
// Files are 8-bit lines: a line ends at CR LF, CR or LF, a Ctrl+Z (character 26) ends the file,
// NUL and every other byte stay in the line, and nothing is trimmed. The index keeps the line
// numbers the window works with and also the byte offset of each game and section, so a load
// reads only what it shows, wherever it lies in the file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

using TextLines = std::vector<std::string>;

inline constexpr char kGameListFileName[] = "CODELIST.TXT";
inline constexpr char kSectionListFileName[] = "CODELIST.INF";

// ---- Bytes and lines -----------------------------------------------------------------------

// Where a database's bytes come from. A source never fails loudly: an empty read is its end.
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

// Opened for reading only; a file that cannot be opened reads as empty.
class FileByteSource final : public ByteSource {
 public:
  explicit FileByteSource(const std::string& path);
  bool IsOpen() const { return stream_.is_open(); }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override;

 private:
  std::ifstream stream_;
  std::uint64_t position_ = 0;
};

// The whole file as bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

inline constexpr std::size_t kReadChunkBytes = 256 * 1024;
inline constexpr std::size_t kWholeLine = std::numeric_limits<std::size_t>::max();

// Hands out the lines of a source one at a time, from a byte offset taken as a line start.
class LineReader {
 public:
  // A line longer than keptBytes is handed out cut to its first keptBytes bytes; it still counts
  // as one line. Scans over files of any content thus hold bounded memory.
  explicit LineReader(ByteSource& source, std::uint64_t startOffset = 0,
                      std::size_t keptBytes = kWholeLine, std::size_t chunkBytes = kReadChunkBytes);

  // The next line without its line end, valid until the next call; false once the data ends (its
  // end, a Ctrl+Z, or a failed read). An unterminated last line is a line; a line end at the very
  // end starts no further one.
  bool Next(std::string_view& line);
  // Byte offset in the source where the line Next last handed out begins.
  std::uint64_t LineOffset() const { return lineOffset_; }

 private:
  bool Refill();
  void Keep(const char* bytes, std::size_t count);

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t bufferOffset_ = 0;  // source offset of buffer_[0]
  std::uint64_t lineOffset_ = 0;
  std::size_t keptBytes_;
  std::string carry_;               // a line that spans chunks
  bool skipLineFeed_ = false;       // the last line ended in CR: an LF right after belongs to it
  bool ended_ = false;
};

// ---- Line kinds ----------------------------------------------------------------------------

// The text between a leading mark and the next one when that follows later, not directly
// after it: a game's title ('"') or a section's name ('#'). Nothing for any other line.
std::optional<std::string_view> MarkedName(std::string_view line, char mark);
// ".END" in any letter case as the first four characters.
bool IsEndMarker(std::string_view line);

// ---- Indexes -------------------------------------------------------------------------------

// Line numbers are signed 32-bit, as the window's tables hold them; a file with more lines is
// indexed up to this many.
inline constexpr std::int32_t kLineNumberLimit = std::numeric_limits<std::int32_t>::max();
// Titles and names come from the first bytes of a line; a longer line is judged by these alone.
inline constexpr std::size_t kIndexedLineBytes = 1024 * 1024;

// The games of CODELIST.TXT, element k of every table for item k of `ListBoxCep`.
struct GameIndex {
  std::vector<std::string> titles;          // in file order, never empty
  std::vector<std::int32_t> GameStarts;     // 0-based line number of the title line
  std::vector<std::int32_t> GameLengths;    // title line through end marker, both included
  std::vector<std::uint64_t> gameOffsets;   // byte offset of the title line
};

// The sections of CODELIST.INF, element k for item k of `ListBoxPec`.
struct SectionIndex {
  std::vector<std::string> names;           // in file order, never empty
  std::vector<std::int32_t> SectionStarts;  // header line numbers, then the number of lines read
  std::vector<std::uint64_t> sectionOffsets;  // byte offset of each header line
};

// How many items the index lists; every table has room for them.
std::size_t GameCount(const GameIndex& index);
std::size_t SectionCount(const SectionIndex& index);

// A missing or unreadable file gives an empty index, a failing read the entries found before.
GameIndex BuildGameIndex(ByteSource& source, std::int32_t lineLimit = kLineNumberLimit);
SectionIndex BuildSectionIndex(ByteSource& source, std::int32_t lineLimit = kLineNumberLimit);
GameIndex BuildGameIndexFromFile(const std::string& path);
SectionIndex BuildSectionIndexFromFile(const std::string& path);

// ---- Loads ---------------------------------------------------------------------------------

// The lines one CODELIST.INF line becomes in the code document, appended to it.
void AppendConvertedSectionLine(std::string_view line, TextLines& document);

// Each load returns false, leaving the document alone, when item names no entry of the index
// (-1: nothing selected); the caller then does nothing. Otherwise it replaces the document with
// what it could read (nothing when the file cannot be read) and returns true, so the caller builds
// the view. A load reads from the stored byte offset while the title or header line still
// stands there, and otherwise counts lines from the top to the stored line number; a file changed
// since indexing never makes a load read past any table or buffer.
bool LoadGame(const GameIndex& index, std::ptrdiff_t item, ByteSource& source, TextLines& document);
bool LoadSection(const SectionIndex& index, std::ptrdiff_t item, ByteSource& source,
                 TextLines& document);
bool LoadGameFromFile(const GameIndex& index, std::ptrdiff_t item, const std::string& path,
                      TextLines& document);
bool LoadSectionFromFile(const SectionIndex& index, std::ptrdiff_t item, const std::string& path,
                         TextLines& document);

}  // namespace brisvane
