#include "LiveRamPublisher.h"

#include "LiveRamStore.h"
#include "ProcessCreation.h"
#include "SettingsStore.h"
#include "Win32.h"

namespace brisvane {
namespace {

std::uint32_t gPublishedBase = 0;

}  // namespace

void PublishRamBase(std::uintptr_t ramBase) {
  if (ramBase == 0 || ramBase == gPublishedBase) return;
  SaveLiveRam({GetCurrentProcessId(), ramBase, CreationTimeOfThisProcess()});
  gPublishedBase = ramBase;
}

void WithdrawRamBase() {
  if (gPublishedBase == 0) return;
  DeleteLiveRamOf(GetCurrentProcessId());
  gPublishedBase = 0;
}

}  // namespace brisvane
