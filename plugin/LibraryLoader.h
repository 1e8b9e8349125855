#pragma once
// The library-loading edge: plugin DLLs are loaded, asked and freed only through here.
#include <cstddef>
#include <string>

#include "CallTable.h"

namespace brisvane {

using LibraryHandle = void*;

// No system error box for a file that is no loadable library: a failure here is silent.
LibraryHandle LoadLibraryQuietly(const std::string& path);
GpuProc FindLibraryEntry(LibraryHandle library, const char* name);
void FreeLibraryHandle(LibraryHandle library);

// The full file name of the host process's executable, cut to fit size bytes with its NUL.
void HostExecutableName(char* text, std::size_t size);

// This DLL's own module, recorded when it is attached.
LibraryHandle ThisLibrary();
void RecordThisLibrary(LibraryHandle self);

}  // namespace brisvane
