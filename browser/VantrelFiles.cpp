#include "VantrelFiles.h"

#include <vector>

#include "TextFile.h"
#include "Win32.h"

namespace brisvane {
namespace {

class PlatformFiles final : public SaveFiles {
 public:
  bool NameTaken(const std::string& name) override {
    return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool FileExists(const std::string& name) override {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return MoveFileA(from.c_str(), to.c_str()) != FALSE;
  }
  bool Write(const std::string& name, std::string_view text) override {
    return forms::WriteTextFile(name, text);
  }
};

}  // namespace

std::string ExecutablePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) return std::string(buffer.data(), length);
    if (buffer.size() >= 32768) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

SaveFiles& PlatformSaveFiles() {
  static PlatformFiles files;
  return files;
}


}  // namespace brisvane
