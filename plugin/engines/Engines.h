#pragma once
// Engine routines: one walk over the code block, applied to the 2 MiB of emulated main RAM at
// ramBase. The trigger slots hold one of these; each is always callable.
#include <cstdint>

namespace brisvane {

using EngineRoutine = void (*)(std::uintptr_t ramBase, const std::uint8_t* codeBlock);

void NoopEngine(std::uintptr_t ramBase, const std::uint8_t* codeBlock);
void StandardEngine(std::uintptr_t ramBase, const std::uint8_t* codeBlock);
void ParCompatibleEngine(std::uintptr_t ramBase, const std::uint8_t* codeBlock);

}  // namespace brisvane
