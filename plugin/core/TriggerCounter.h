#pragma once
// The counting step of a trigger, platform-free: the counter runs on every call of its export and
// lets its slot run once it passes Skip.
#include <cstdint>

namespace brisvane {

// Counts wrap instead of overflowing: a Skip of 2147483647 never runs and never misbehaves.
inline std::int32_t Incremented(std::int32_t counter) { return std::int32_t(std::uint32_t(counter) + 1u); }

// One call counted: true when the slot runs now, and the count then starts again from 0.
inline bool CountTriggerCall(std::int32_t& counter, std::int32_t skip) {
  counter = Incremented(counter);
  if (counter <= skip) return false;
  counter = 0;
  return true;
}

}  // namespace brisvane
