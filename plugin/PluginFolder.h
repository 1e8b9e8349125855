#pragma once
// Where the GPU plugins live: found once at start-up from the host program's folder.
#include <cstddef>
#include <string>

namespace brisvane {

constexpr std::size_t kFolderTextBytes = 256;

// At most 255 characters, ending in a backslash once start-up has run. Written only by the
// three functions below.
extern char gPluginFolder[kFolderTextBytes];

void ClearPluginFolder();
// Start-up's step: where this platform's plugins lie. On Windows the host exe's folder, then the
// folder search from there; on Linux the folder this library was loaded from.
void LocatePluginFolder();
// The host exe's folder with its trailing backslash, as at most 255 characters.
void SetPluginFolderToHostExeFolder();
// Depth-first in listing order; records the folder of the first GPU plugin found.
bool FindPluginFolder(const std::string& folder);

// The plugin folder followed by a file name, however long either is.
std::string PluginPath(const char* fileName, std::size_t fileNameBytes);
std::string PluginFolderText();

}  // namespace brisvane
