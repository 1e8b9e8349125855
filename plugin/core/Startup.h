#pragma once
// Starting, reconfiguring and unloading the library.
#include <cstddef>

namespace brisvane {

constexpr std::size_t kLibraryNameBytes = 256;
// "Brisvane" once start-up has run: the text PSEgetLibName hands out.
extern char gLibraryNameText[kLibraryNameBytes];

// The start-up sequence, at the first call of any export off the per-call path: never inside the
// host's library load, where the loader lock forbids loading other libraries or making windows.
void EnsureStarted();
void RunStartupSequence();
void InitPluginState();
// Brings the library in line with the stored settings: binds LibName, arms the slots.
void Reconfigure();
void LibraryExit(bool processTerminating);

}  // namespace brisvane
