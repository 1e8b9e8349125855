#pragma once
// The code database beside Vantrel: CODELIST.TXT (games: a quoted title line through a ".END"
// line) and CODELIST.INF (sections: "#Name#" header lines, converted into the games' shape when
// loaded). Both are indexed once; a click reads one game or section again from its file. Code
// files opened in the window are read here too, within the same limits.
//
// The index keeps the line numbers the window works with and also the byte offset of each game
// and section, so a load reads only what it shows, wherever it lies in the file.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "codelist/CodeListGrammar.h"
#include "shared/LineReader.h"

namespace brisvane {

using TextLines = std::vector<std::string>;

// The most a code document takes: a code file larger than this is one that cannot be read, and
// a game or section loads up to this many bytes of lines. Lines are cut at kLineByteLimit.
inline constexpr std::uint64_t kDocumentByteLimit = 128 * 1024;

// ---- Indexes -------------------------------------------------------------------------------

// The index reads a file in chunks of this size: few enough reads that their cost stays small
// even where each read is a long way through the system (Wine's file calls), and small enough
// that a chunk is still in the processor's cache when the scan reads what the system copied.
inline constexpr std::size_t kIndexChunkBytes = 256 * 1024;

// Line numbers are signed 32-bit, as the window's tables hold them; a file with more lines is
// indexed up to this many.
inline constexpr std::int32_t kLineNumberLimit = std::numeric_limits<std::int32_t>::max();

// One game of CODELIST.TXT: its elements of the window's tables GameStarts and GameLengths, and
// where its title lies in the index's titles. 24 bytes in both builds: a large database's index
// is mostly these records, and their memory, touched once, costs more than the scan of a game.
struct GameEntry {
  std::uint64_t offset = 0;  // byte offset of the title line
  std::int32_t start = 0;    // 0-based line number of the title line
  std::int32_t length = 0;   // title line through end marker, both included
  std::uint32_t titleAt = 0;
  std::uint32_t titleBytes = 0;
  friend bool operator==(const GameEntry& a, const GameEntry& b) {
    return a.offset == b.offset && a.start == b.start && a.length == b.length && a.titleAt == b.titleAt &&
           a.titleBytes == b.titleBytes;
  }
};

// The most title bytes an index holds, so that a title's place fits its entry; the games after
// are left out, as when memory runs out.
inline constexpr std::size_t kMostTitleBytes = std::numeric_limits<std::uint32_t>::max();

// The games of CODELIST.TXT, entry k for item k of `ListBoxGames`, in file order. Their titles lie
// one after another in one text, so tens of thousands of games cost no allocation each.
struct GameIndex {
  std::string titles;
  std::vector<GameEntry> games;
  friend bool operator==(const GameIndex& a, const GameIndex& b) { return a.titles == b.titles && a.games == b.games; }
};

// A game's entry, its title added to the index's titles.
void AddGame(GameIndex& index, std::string_view title, std::int32_t start, std::int32_t length, std::uint64_t offset);

// One section of CODELIST.INF: its name and its element of the window's table SectionStarts.
struct SectionEntry {
  std::string name;
  std::int32_t start = 0;    // header line number
  std::uint64_t offset = 0;  // byte offset of the header line
  friend bool operator==(const SectionEntry& a, const SectionEntry& b) {
    return a.name == b.name && a.start == b.start && a.offset == b.offset;
  }
};

// The sections of CODELIST.INF, entry k for item k of `ListBoxSections`, in file order. The table
// SectionStarts is their starts followed by linesRead, which ends the last section.
struct SectionIndex {
  std::vector<SectionEntry> sections;
  std::int32_t linesRead = 0;
};

// How many items the index lists.
std::size_t GameCount(const GameIndex& index);
std::size_t SectionCount(const SectionIndex& index);
// The title of game item, which names one of the index.
std::string_view GameTitle(const GameIndex& index, std::size_t item);
// The items of the list boxes, in list order.
std::vector<std::string> Titles(const GameIndex& index);
std::vector<std::string> Names(const SectionIndex& index);

// A missing or unreadable file gives an empty index, a failing read the entries found before;
// so does memory running out.
GameIndex BuildGameIndex(ByteSource& source, std::int32_t lineLimit = kLineNumberLimit);
// The same, with room made at once for the games a file of expectedBytes holds.
GameIndex BuildGameIndex(ByteSource& source, std::int32_t lineLimit, std::uint64_t expectedBytes);
SectionIndex BuildSectionIndex(ByteSource& source, std::int32_t lineLimit = kLineNumberLimit);
GameIndex BuildGameIndexFromFile(const std::string& path);
SectionIndex BuildSectionIndexFromFile(const std::string& path);

// ---- Loads ---------------------------------------------------------------------------------

// The lines one CODELIST.INF line becomes in the code document, appended to it.
void AppendConvertedSectionLine(std::string_view line, TextLines& document);

// Each load returns false, leaving the document alone, when item names no entry of the index
// (-1: nothing selected); the caller then does nothing. Otherwise it replaces the document with
// what it could read (nothing when the file cannot be read) and returns true, so the caller builds
// the view; when memory runs out the document stays as it was. A load reads from the stored byte
// offset while the title or header line still stands there, and otherwise counts lines from the
// top to the stored line number; a file changed since indexing never makes a load read past any
// table or buffer.
bool LoadGame(const GameIndex& index, std::ptrdiff_t item, ByteSource& source, TextLines& document);
bool LoadSection(const SectionIndex& index, std::ptrdiff_t item, ByteSource& source,
                 TextLines& document);
bool LoadGameFromFile(const GameIndex& index, std::ptrdiff_t item, const std::string& path,
                      TextLines& document);
bool LoadSectionFromFile(const SectionIndex& index, std::ptrdiff_t item, const std::string& path,
                         TextLines& document);

// A code file in place of the document: its lines, or the game a cheat file of another format
// gives (CheatFormats.h), lines cut at kLineByteLimit. False, and the document as it was, when
// the file cannot be read, holds more than kDocumentByteLimit bytes, or memory runs out.
bool LoadCodeFile(std::string_view fileName, ByteSource& source, TextLines& document);
bool LoadCodeFileFromPath(const std::string& path, TextLines& document);

// What reading a code file came to, for a window that tells the player why it took nothing.
enum class CodeFileRead {
  Lines,       // the file's lines, unchanged
  Converted,   // a cheat file of another format, converted into a game
  Unreadable,  // missing or unreadable, or memory ran out: the document is as it was
  TooLarge,    // more than kDocumentByteLimit bytes: the document is as it was
};
CodeFileRead ReadCodeFileFromPath(const std::string& path, TextLines& document);

}  // namespace brisvane
