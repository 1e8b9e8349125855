#include "GameMemory.h"

#include "ProcessCreation.h"
#include "Win32.h"

namespace brisvane {
namespace {

class ProcessHandle {
 public:
  explicit ProcessHandle(HANDLE handle) : handle_(handle) {}
  ~ProcessHandle() {
    if (handle_) CloseHandle(handle_);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

GameMemoryRead ReadGameMemory(const LiveRam& live, std::vector<std::uint8_t>& into) {
  ProcessHandle process(OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, live.processId));
  if (!process.Get()) {
    // A process that exists but keeps us out is not the same as one that has gone.
    return GetLastError() == ERROR_ACCESS_DENIED ? GameMemoryRead::Unreadable : GameMemoryRead::GameGone;
  }
  const std::uint64_t created = CreationTimeOf(process.Get());
  DWORD exitCode = 0;
  if (created == 0 || created != live.creationTime || !GetExitCodeProcess(process.Get(), &exitCode) ||
      exitCode != STILL_ACTIVE)
    return GameMemoryRead::GameGone;
  SIZE_T copied = 0;
  const auto* base = reinterpret_cast<const void*>(std::uintptr_t(live.ramBase));
  if (!ReadProcessMemory(process.Get(), base, into.data(), into.size(), &copied) || copied != into.size())
    return GameMemoryRead::Unreadable;
  return GameMemoryRead::Read;
}

}  // namespace brisvane
