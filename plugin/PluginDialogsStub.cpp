#include "PluginDialogs.h"

namespace brisvane {

void CreatePluginDialogs() {}
void DestroyPluginDialogs() {}
void ShowConfigureDialog() {}
void ShowAboutDialog() {}

}  // namespace brisvane
