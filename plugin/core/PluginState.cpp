#include "PluginState.h"

#include <cstring>

namespace brisvane {

PluginSettings gSettings;

void ResetSettings() { gSettings = PluginSettings{}; }

void LoadStoredSettings() { LoadAllSettings(gSettings); }

void ReloadCodes() { LoadCodesOnly(gSettings.Codes); }

void SetRamBase(std::uintptr_t ramBase) { gSettings.BaseAddr = ramBase; }

void CommitConfigureChoice(const ConfigureChoice& choice) {
  if (choice.libName && choice.libName->size() < kLibNameBytes)
    std::memcpy(gSettings.LibName, choice.libName->c_str(), choice.libName->size() + 1);
  if (!choice.action) return;
  gSettings.Codes = choice.action->codes;
  gSettings.Engine = choice.action->engine;
  gSettings.Trigger = choice.action->trigger;
  gSettings.Skip = choice.action->skip;
  gSettings.BaseAddr = choice.action->baseAddr;
  SaveAllSettings(gSettings);
}

}  // namespace brisvane
