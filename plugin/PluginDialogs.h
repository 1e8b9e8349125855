#pragma once
// The library's two dialogs, created at start-up and shown by GPUconfigure and GPUabout.
namespace brisvane {

void CreatePluginDialogs();
void DestroyPluginDialogs();
// Both show modally on the calling thread and return when the dialog closes.
void ShowConfigureDialog();
void ShowAboutDialog();

}  // namespace brisvane
