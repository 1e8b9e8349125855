#pragma once
// The entries as Windows hosts call them: the standard calling convention, every argument one
// 32-bit word (pointers included), one 32-bit word back. Included by CallTable.h.
#include <cstdint>

namespace brisvane {

using GpuCall0 = std::uint32_t(__stdcall*)();
using GpuCall1 = std::uint32_t(__stdcall*)(std::uint32_t);
using GpuCall2 = std::uint32_t(__stdcall*)(std::uint32_t, std::uint32_t);

// Forwarding: the entry is read at every call, and an absent one is never called.
inline std::uint32_t Forward(GpuEntry entry) {
  GpuCall0 call = EntryOf<GpuCall0>(entry);
  return call ? call() : 0;
}
inline std::uint32_t Forward(GpuEntry entry, std::uint32_t a) {
  GpuCall1 call = EntryOf<GpuCall1>(entry);
  return call ? call(a) : 0;
}
inline std::uint32_t Forward(GpuEntry entry, std::uint32_t a, std::uint32_t b) {
  GpuCall2 call = EntryOf<GpuCall2>(entry);
  return call ? call(a, b) : 0;
}

// The text the bound PSEgetLibName entry reports; the entry must be present.
inline const char* CallReportedName() {
  return reinterpret_cast<const char*>(std::uintptr_t(EntryOf<GpuCall0>(GpuEntry::PSEgetLibName)()));
}

}  // namespace brisvane
