#pragma once
// The counting step of a trigger, platform-free: the counter runs on every call of its export and
// lets its slot run once it passes Skip.
#include <cstdint>

namespace brisvane {

// Counts wrap instead of overflowing: a Skip of 2147483647 never runs and never misbehaves.
inline std::int32_t Incremented(std::int32_t counter) { return std::int32_t(std::uint32_t(counter) + 1u); }

// The call counted: true once the count has passed Skip, and the slot runs.
inline bool CountedPastSkip(std::int32_t& counter, std::int32_t skip) {
  counter = Incremented(counter);
  return counter > skip;
}

// After the slot ran the count starts again from 0.
inline void RestartCount(std::int32_t& counter) { counter = 0; }

// One call of a trigger: counted, and once the count has passed Skip the slot runs and the count
// starts again from 0. The reset comes only once the run is done, a store of its own, so the
// per-call path stays an increment, a compare and a branch, with no select tying the next call's
// count to this one's compare.
template <class RunSlot>
inline void CountTriggerCall(std::int32_t& counter, std::int32_t skip, RunSlot runSlot) {
  if (!CountedPastSkip(counter, skip)) return;
  runSlot();
  RestartCount(counter);
}

}  // namespace brisvane
