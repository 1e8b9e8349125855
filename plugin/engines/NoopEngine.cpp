#include "Engines.h"

namespace brisvane {

// Sits in every slot that must not act, so the trigger path never tests a flag.
void NoopEngine(std::uintptr_t, const std::uint8_t*) {}

}  // namespace brisvane
