#pragma once
// The library's fixed state that several units share: the settings with the code block, the
// plugin folder and the library-name text. Start-up gives them their first values.
#include <string>

#include "SettingsStore.h"

namespace brisvane {

constexpr std::size_t kFolderTextBytes = 256;

// BaseAddr doubles as the RAM base in use; Codes is the code block the engines walk.
extern PluginSettings gSettings;
// At most 255 characters, ending in a backslash once start-up has run.
extern char gPluginFolder[kFolderTextBytes];
extern char gLibraryNameText[kFolderTextBytes];

// The plugin folder followed by a file name, however long either is.
std::string PluginPath(const char* fileName, std::size_t fileNameBytes);

}  // namespace brisvane
