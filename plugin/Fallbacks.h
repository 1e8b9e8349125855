#pragma once
// The library's own stand-ins for the ten optional entries a wrapped plugin may lack.
#include "CallTable.h"

namespace brisvane {

struct FallbackEntry {
  GpuEntry entry;
  GpuProc proc;
};
extern const FallbackEntry kFallbacks[10];

}  // namespace brisvane
