#pragma once
// Where the GPU plugins live: found once at start-up from the host program's folder.
#include <cstddef>
#include <string>

namespace brisvane {

constexpr std::size_t kFolderTextBytes = 256;

// At most 255 characters, ending in the platform's separator once start-up has run. Written only
// by the functions below and the Windows folder search (PluginFolderSearch.h).
extern char gPluginFolder[kFolderTextBytes];

void ClearPluginFolder();
// Start-up's step: where this platform's plugins lie. On Windows the host exe's folder, then the
// folder search from there; on Linux the folder this library was loaded from.
void LocatePluginFolder();

// The plugin folder followed by a file name, however long either is.
std::string PluginPath(const char* fileName, std::size_t fileNameBytes);
std::string PluginFolderText();

}  // namespace brisvane
