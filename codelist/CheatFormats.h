#pragma once
// The cheat files players already have, read into one game in the shape of CODELIST.TXT:
//
//   libretro .cht        cheats = N, then cheatK_desc = "...", cheatK_code = "A+V+A V+...",
//                        cheatK_enable = true|false for each K
//   PCSX-Reloaded .cht   [Description] or [*Description] (switched on), then its code lines
//   plain list           description lines, each followed by its code lines
//
// A file is recognised by what it holds, never by its name. The game's title is the file name
// without its extension; every cheat gives a quoted description line, ".off" after it when the
// file left it switched off, and its code lines; ".END" closes the game. Whatever the file holds,
// no line of a game can open, close or split a game, or turn into a code the file did not give.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

using TextLines = std::vector<std::string>;

enum class CheatFileKind {
  kLibretro,
  kPcsxReloaded,
  kLines,  // a plain list, a file in the game shape, or anything else: code lines among text
};

CheatFileKind DetectCheatFileKind(std::string_view bytes);

struct Cheat {
  std::string description;  // never empty; holds no quote, no control character and no ".off"
  bool enabled = true;
  TextLines lines;  // code lines, and text lines that can never be read as a code
  bool fromXploder = false;  // its codes were Xploder codes, translated where they could be (Xploder.h)
};

struct CheatGame {
  std::string title;  // never empty; holds no quote and no control character
  std::vector<Cheat> cheats;
  // A libretro file's "cheats = N", and the numbered entries it left out.
  std::optional<std::uint32_t> declaredCount;
  std::size_t entriesBeyondCount = 0;
};

// The note below the title of a game that left entries out: "; 2 cheats lie beyond ...".
std::string EntriesBeyondCountNote(const CheatGame& game);
std::string EntriesBeyondCountNote(std::size_t entriesBeyondCount, std::optional<std::uint32_t> declaredCount);

// What a reader hands on as it reads a file: the game once, before any cheat, then each cheat
// whole, in file order. A cheat lives only for its call and may be moved from, so a receiver that
// writes the cheats out as they come never holds a file's cheats at once.
class CheatGameReceiver {
 public:
  // title is never empty; declaredCount and entriesBeyondCount as CheatGame holds them.
  virtual void Game(std::string_view title, std::optional<std::uint32_t> declaredCount,
                    std::size_t entriesBeyondCount) = 0;
  virtual void Take(Cheat& cheat) = 0;

 protected:
  ~CheatGameReceiver() = default;
};

// The title a file name gives: its last part without the extension.
std::string TitleFromFileName(std::string_view fileName);

// The cheats of a file's bytes, in file order, read by its kind; a plain list gives one cheat for
// each run of code lines, described by the text line nearest before it. Codes are read as
// CodeRuns.h says; whatever a cheat holds that is no whole code is kept as a held line
// (CodeListGrammar.h), so the cheat is shown whole and never sent in part. Text in UTF-8 or UTF-16
// comes over in Windows-1252 (CheatFileText, Windows1252.h). title is already 8-bit text.
//
// A line longer than a line may be is never read: cut, it could give a code the file never held.
// Where it stood as a description, its code lines become a cheat of their own, switched off and
// numbered, so a lost description never hands its codes to the cheat before it.
CheatGame ReadCheatFile(std::string_view title, std::string_view bytes);
// The same game handed on as it is read.
void ReadCheatFile(std::string_view title, std::string_view bytes, CheatGameReceiver& receiver);

// The game's lines: title line, each cheat, ".END".
TextLines GameLines(const CheatGame& game);
// The same lines added to the end of text, each followed by lineEnd, as a reader hands the game
// on: Game and each Take add their lines, End the closing one.
class GameTextWriter final : public CheatGameReceiver {
 public:
  GameTextWriter(std::string_view lineEnd, std::string& text) : lineEnd_(lineEnd), text_(text) {}
  void Game(std::string_view title, std::optional<std::uint32_t> declaredCount,
            std::size_t entriesBeyondCount) override;
  void Take(Cheat& cheat) override;
  void End();

 private:
  void Add(std::string_view line);

  std::string_view lineEnd_;
  std::string& text_;
  std::string line_;  // a line being made, its room kept from line to line
};

// The code document for a file that Vantrel opens: a libretro or PCSX-Reloaded file converted
// into a game, any other file split into its lines unchanged but for its byte order marks
// (PlainFileText, Windows1252.h).
TextLines CodeDocumentOf(std::string_view fileName, std::string_view bytes);
// The same, and the kind it was read as: anything but kLines is a file of another format.
TextLines CodeDocumentOf(std::string_view fileName, std::string_view bytes, CheatFileKind& kind);

// The code lines of the cheats the file switches on, in file order: what a player who loads the
// file without choosing has.
TextLines EnabledCodeLines(const CheatGame& game);

}  // namespace brisvane
