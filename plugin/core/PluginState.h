#pragma once
// The settings as the library holds them in memory, with the code block the engines walk. Every
// unit reads them here; only the named changers below write them.
#include <cstdint>

#include "ConfigureChoice.h"
#include "SettingsStore.h"

namespace brisvane {

// BaseAddr doubles as the RAM base in use; Codes is the code block the engines walk.
extern PluginSettings gSettings;

// Start-up: every setting zero, as before any was loaded.
void ResetSettings();
// All six from the store; a store that cannot be opened leaves them as they are.
void LoadStoredSettings();
// The Codes value only, as each GPUclose takes it.
void ReloadCodes();
void SetRamBase(std::uintptr_t ramBase);
// LibName from the dialog's last choice; after OK also the codes and actions, then all six saved.
void CommitConfigureChoice(const ConfigureChoice& choice);

}  // namespace brisvane
