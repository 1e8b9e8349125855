#pragma once
// When the codes run: the codes-active flag, the two trigger slots and their counters.
#include <cstdint>

#include "Engines.h"
#include "PluginState.h"

namespace brisvane {

struct CodeState {
  bool codesActive = true;
  EngineRoutine dmaSlot = NoopEngine;
  EngineRoutine laceSlot = NoopEngine;
  std::int32_t dmaCounter = 0;
  std::int32_t laceCounter = 0;
  EngineRoutine currentEngine = StandardEngine;
};
extern CodeState gCodeState;

void ResetCodeState();
// Engine 1 is the PAR Compatible engine; every other value the Standard engine.
void ChooseCurrentEngine(std::int32_t engineSetting);
// The current engine goes into the slot Trigger chooses, and only while the codes are active
// and the RAM base is known and usable; every other slot holds the no-op engine.
void ArmTriggerSlots();
void CaptureRamBase(std::uint32_t ramArgument);

// Counts wrap instead of overflowing: a Skip of 2147483647 never runs and never misbehaves.
inline std::int32_t Incremented(std::int32_t counter) { return std::int32_t(std::uint32_t(counter) + 1u); }

// The per-call path, inlined into the exports: one increment, one signed compare, one call.
inline void RunDmaTriggerSteps(std::uint32_t ramArgument) {
  if (gSettings.BaseAddr == 0) CaptureRamBase(ramArgument);
  gCodeState.dmaCounter = Incremented(gCodeState.dmaCounter);
  if (gCodeState.dmaCounter > gSettings.Skip) {
    gCodeState.dmaSlot(gSettings.BaseAddr, gSettings.Codes.data());
    gCodeState.dmaCounter = 0;
  }
}

inline void RunLaceTriggerSteps() {
  gCodeState.laceCounter = Incremented(gCodeState.laceCounter);
  if (gCodeState.laceCounter > gSettings.Skip) {
    gCodeState.laceSlot(gSettings.BaseAddr, gSettings.Codes.data());
    gCodeState.laceCounter = 0;
  }
}

void RunCloseSteps();

}  // namespace brisvane
