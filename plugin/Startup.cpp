#include "Startup.h"

#include <cstring>

#include "Activation.h"
#include "CallTable.h"
#include "PluginDialogs.h"
#include "PluginFolder.h"
#include "PluginState.h"
#include "ProductName.h"

namespace brisvane {

PluginSettings gSettings;
char gPluginFolder[kFolderTextBytes] = {};
char gLibraryNameText[kFolderTextBytes] = {};

std::string PluginPath(const char* fileName, std::size_t fileNameBytes) {
  // Either text may fill its whole field without a NUL: read each only up to its end.
  return std::string(gPluginFolder, strnlen(gPluginFolder, kFolderTextBytes)) +
         std::string(fileName, strnlen(fileName, fileNameBytes));
}

void InitPluginState() {
  ResetCodeState();
  std::strcpy(gLibraryNameText, kProductName);
  SetPluginFolderToHostExeFolder();
  FindPluginFolder(gPluginFolder);
}

void Reconfigure() {
  LoadAllSettings(gSettings);
  LoadWrappedPlugin(PluginPath(gSettings.LibName, kLibNameBytes));
  // Bound to itself, every forwarded call would come back here until the stack runs out.
  if (BoundLibraryIsThisLibrary()) ClearCallTable();
  InstallFallbacks();
  ChooseCurrentEngine(gSettings.Engine);
  ArmTriggerSlots();
}

void RunStartupSequence() {
  CreatePluginDialogs();
  gSettings = PluginSettings{};
  std::memset(gPluginFolder, 0, sizeof gPluginFolder);
  ClearCallTable();
  InitPluginState();
  Reconfigure();
}

void LibraryExit(bool processTerminating) {
  // At process end the system tears every library down itself; freeing one from here then
  // would run its clean-up out of order.
  if (processTerminating) return;
  UnloadWrappedPlugin();
  // Our windows must be gone before our code is unmapped.
  DestroyPluginDialogs();
}

}  // namespace brisvane
