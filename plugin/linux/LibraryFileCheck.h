#pragma once
// The file LibName names, judged before the dynamic loader sees it: dlopen waits for good on a
// pipe, and a library cut short kills the process inside the loader (its pages past the end of
// the file fault at the first touch), so neither may reach it.
#include "LibraryLoad.h"

namespace brisvane {

// Fills in load.failure (and why) for the file at load.path; None when dlopen may be asked.
void CheckLibraryFile(LibraryLoad& load);

}  // namespace brisvane
