#include "Activation.h"

#include "RamCheck.h"

namespace brisvane {

CodeState gCodeState;


void ResetCodeState() {
  gCodeState.codesActive = true;
  gCodeState.dmaCounter = 0;
  gCodeState.laceCounter = 0;
  gCodeState.dmaSlot = NoopEngine;
  gCodeState.laceSlot = NoopEngine;
}

void ChooseCurrentEngine(std::int32_t engineSetting) {
  gCodeState.currentEngine = engineSetting == 1 ? ParCompatibleEngine : StandardEngine;
}

void ArmTriggerSlots() {
  gCodeState.dmaSlot = NoopEngine;
  gCodeState.laceSlot = NoopEngine;
  // A base that is not the host's 2 MiB of RAM would let the engine write wild memory.
  if (!gCodeState.codesActive || gSettings.BaseAddr == 0 || !IsUsableMainRam(gSettings.BaseAddr)) return;
  if (gSettings.Trigger == 1)
    gCodeState.laceSlot = gCodeState.currentEngine;
  else
    gCodeState.dmaSlot = gCodeState.currentEngine;
}

void CaptureRamBase(std::uint32_t ramArgument) {
  gSettings.BaseAddr = ramArgument;
  ArmTriggerSlots();
}

void RunCloseSteps() {
  gCodeState.codesActive = !gCodeState.codesActive;
  ArmTriggerSlots();
  LoadCodesOnly(gSettings.Codes);
}

}  // namespace brisvane
