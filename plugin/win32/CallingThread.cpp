#include "CallingThread.h"

#include "Win32.h"

namespace brisvane {

std::uint32_t CallingThreadId() { return GetCurrentThreadId(); }

}  // namespace brisvane
