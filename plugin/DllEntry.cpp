// The library's own load and unload notifications: start-up runs inside the host's load, before
// the first GPU call; LibraryExit runs when the host frees the library or its process ends.
#include "LibraryLoader.h"
#include "Startup.h"
#include "Win32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(self);
    brisvane::RecordThisLibrary(self);
    brisvane::RunStartupSequence();
  } else if (reason == DLL_PROCESS_DETACH) {
    brisvane::LibraryExit(reserved != nullptr);
  }
  return TRUE;
}
