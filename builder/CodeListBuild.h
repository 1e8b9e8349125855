#pragma once
// One CODELIST.TXT from folders of cheat files: every file of a known kind becomes a game named
// after the file, and the games go out sorted by title, letter case aside, files of the same
// title in the order they were found. Vantrel browses the result like any database.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "builder/FileTree.h"
#include "codelist/CheatFormats.h"

namespace brisvane {

enum class PassedOverReason { kUnreadable, kNotACheatFile, kOverSizeLimit };

const char* ReasonText(PassedOverReason reason);

struct PassedOverFile {
  std::filesystem::path path;
  PassedOverReason reason;
};

// A game as the database holds it: its lines in CodeList::text from `at`, `bytes` long, the title
// line first, so the title is the text after its opening quote.
struct GameRecord {
  std::size_t at = 0;
  std::size_t bytes = 0;
  std::size_t titleBytes = 0;
  // The title's first eight bytes in upper case, the first the highest, a shorter title's padded
  // with 0, which no title holds: the order of most titles is told by one comparison of these.
  std::uint64_t sortKey = 0;
};

// What the cheats read hold beyond plain codes, cheat by cheat.
struct CheatTally {
  std::size_t fromXploder = 0;       // translated whole from Xploder codes
  std::size_t keptAsText = 0;        // holding a line kept as text, so never sent
  std::map<std::string, std::size_t> keptBecause;  // the cheats kept so, by each reason they hold
  std::size_t valuesToFill = 0;      // holding `?` digits the player fills in
  std::size_t tooLong = 0;           // more code lines than a code list holds
  std::size_t beyondCount = 0;       // libretro entries past their file's "cheats = N"
};

struct CodeList {
  std::string text;                // every game's lines, in the order the files were read
  std::vector<GameRecord> games;   // sorted
  std::vector<PassedOverFile> passedOver;
  std::size_t files = 0;         // files that gave a game
  std::size_t cheats = 0;
  CheatTally tally;
};

// Adds a cheat to the tally.
void TallyCheat(const Cheat& cheat, CheatTally& tally);

struct UnfollowedLink {
  std::filesystem::path path;
  LinkFault fault;  // kNowhere or kCircle
};

const char* FaultText(LinkFault fault);

struct FileListing {
  std::vector<std::filesystem::path> files;
  // Folders whose listing fell short, and links the system would not say where they lead.
  std::vector<std::filesystem::path> unreadable;
  std::vector<UnfollowedLink> unfollowed;  // links that lead nowhere or round in a circle
};

// The regular files under each folder and its subfolders, folder by folder, each folder's in the
// order of their paths, links taken for what they lead to. A folder met again (given twice, inside
// another one given, or through a link) adds nothing more; leftOut (the output and its backup) is
// never listed, whatever the path to it.
FileListing ListFiles(const std::vector<std::filesystem::path>& folders,
                      const std::vector<std::filesystem::path>& leftOut, FileTree& tree = SystemFileTree());

// Reads and converts every file; a file that gives no cheat, holds a NUL byte before its last
// other byte (a UTF-16 file once decoded), is larger than the size limit or cannot be read is
// passed over with its reason.
CodeList ReadCodeList(const std::vector<std::filesystem::path>& files, FileTree& tree = SystemFileTree());

std::string_view GameTitle(const CodeList& list, std::size_t game);

// The database text: each game in the shape of CODELIST.TXT, a blank line after it, CR LF.
std::string CodeListText(const CodeList& list);

}  // namespace brisvane
