#include "PluginFolder.h"

#include <cstring>
#include <set>

#include "DllName.h"
#include "FolderListing.h"
#include "HostFolderRule.h"
#include "LibraryLoader.h"
#include "PluginState.h"

namespace brisvane {
namespace {

constexpr std::size_t kMaxFolderChars = kFolderTextBytes - 1;

bool AnswersGpuType(const std::string& path) {
  LibraryHandle library = LoadLibraryQuietly(path);
  if (!library) return false;
  bool isGpu = false;
  if (auto getLibType = reinterpret_cast<std::uint32_t(__stdcall*)()>(FindLibraryEntry(library, "PSEgetLibType")))
    isGpu = getLibType() == 2;
  FreeLibraryHandle(library);
  return isGpu;
}

// Folders already searched on this search: a link back into the tree is not followed again.
using SearchedFolders = std::set<std::uint64_t>;

bool SearchFolder(std::string folder, SearchedFolders& searched) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  std::uint64_t identity = 0;
  if (FolderIdentity(folder, identity) && !searched.insert(identity).second) return false;

  bool found = false;
  ListFolder(folder, [&](const FolderEntry& entry) {
    if (entry.isDirectory) {
      if (entry.name != "." && entry.name != "..") found = SearchFolder(folder + entry.name, searched);
    } else if (HasDllExtension(entry.name) && AnswersGpuType(folder + entry.name)) {
      // A longer folder text does not fit the 256-byte field: that plugin is passed over.
      if (folder.size() <= kMaxFolderChars) {
        std::memcpy(gPluginFolder, folder.c_str(), folder.size() + 1);
        found = true;
      }
    }
    return !found;
  });
  return found;
}

}  // namespace

void SetPluginFolderToHostExeFolder() {
  HostExecutableName(gPluginFolder, kMaxFolderChars + 1);
  CutToFolder(gPluginFolder, kMaxFolderChars);
}

bool FindPluginFolder(const std::string& folder) {
  SearchedFolders searched;
  return SearchFolder(folder, searched);
}

}  // namespace brisvane
