#include "SaveWithBackup.h"

namespace brisvane {

std::string BackupName(const std::string& name, const std::function<bool(const std::string&)>& nameTaken) {
  std::string backup = name;
  while (nameTaken(backup) && backup.size() + sizeof kBackupSuffix - 1 <= kLongestBackupName)
    backup += kBackupSuffix;
  return backup;
}

SaveOutcome SaveWithBackup(const std::string& name, std::string_view text, SaveFiles& files) {
  if (files.FileExists(name)) {
    const std::string backup = BackupName(name, [&files](const std::string& candidate) {
      return files.NameTaken(candidate);
    });
    if (backup == name || files.NameTaken(backup) || !files.Rename(name, backup))
      return SaveOutcome::BackupFailed;
  }
  return files.Write(name, text) ? SaveOutcome::Written : SaveOutcome::WriteFailed;
}

std::string JoinWithCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace brisvane
