#pragma once
// Loading, reconfiguring and unloading the library.
namespace brisvane {

void RunStartupSequence();
void InitPluginState();
// Brings the library in line with the stored settings: binds LibName, arms the slots.
void Reconfigure();
void LibraryExit(bool processTerminating);

}  // namespace brisvane
