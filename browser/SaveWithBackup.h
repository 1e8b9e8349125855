#pragma once
// "Save" over a file keeps the file it replaces: N becomes the first of N.bak, N.bak.bak, ...
// that no file has yet, and only then is the new text written to N.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

inline constexpr char kBackupSuffix[] = ".bak";

// The file system as a save sees it; the window passes the platform's, tests their own.
class SaveFiles {
 public:
  virtual ~SaveFiles() = default;
  // Any entry of that name, a folder included: a backup may not take its name.
  virtual bool NameTaken(const std::string& name) = 0;
  // A file (not a folder) of that name.
  virtual bool FileExists(const std::string& name) = 0;
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Replaces the file's whole content; false when it cannot be written.
  virtual bool Write(const std::string& name, std::string_view text) = 0;
};

// name followed by ".bak" as often as it takes to reach a name nobody has (name itself when it
// is free). Names stop growing at kLongestBackupName characters, where no file system follows.
inline constexpr std::size_t kLongestBackupName = 32767;
std::string BackupName(const std::string& name, const std::function<bool(const std::string&)>& nameTaken);

enum class SaveOutcome { Written, WriteFailed, BackupFailed };

// Moves an existing file N to its backup name, then writes text to N. When the backup cannot be
// made, nothing is written: the file the player had stays as it was.
SaveOutcome SaveWithBackup(const std::string& name, std::string_view text, SaveFiles& files);

// Lines as a text file holds them: each followed by CR LF.
std::string JoinWithCrLf(const std::vector<std::string>& lines);

}  // namespace brisvane
