#include "PluginDialogs.h"

#include "UnitAbt.h"
#include "UnitCfg.h"

namespace brisvane {

void CreatePluginDialogs() {
  if (!FormConfigure) FormConfigure = new TFormConfigure;
  if (!FormAbout) FormAbout = new TFormAbout;
}

void DestroyPluginDialogs() {
  delete FormAbout;
  FormAbout = nullptr;
  delete FormConfigure;
  FormConfigure = nullptr;
}

void ShowConfigureDialog() {
  if (FormConfigure) FormConfigure->ShowModal();
}

void ShowAboutDialog() {
  if (FormAbout) FormAbout->ShowModal();
}

}  // namespace brisvane
