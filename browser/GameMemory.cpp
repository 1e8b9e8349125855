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

bool IsReadable(DWORD protect) {
  if (protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
  return (protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                     PAGE_EXECUTE_WRITECOPY)) != 0;
}

// Every page of the range committed and readable, region by region. A read alone is not proof:
// Wine reports reads of reserved, no-access and guard pages as whole.
bool IsCommittedAndReadable(HANDLE process, std::uintptr_t base, std::size_t size) {
  const std::uint64_t end = std::uint64_t(base) + size;
  std::uint64_t address = base;
  while (address < end) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQueryEx(process, reinterpret_cast<const void*>(std::uintptr_t(address)), &region, sizeof region) == 0)
      return false;
    if (region.State != MEM_COMMIT || !IsReadable(region.Protect)) return false;
    const std::uint64_t next = std::uint64_t(reinterpret_cast<std::uintptr_t>(region.BaseAddress)) + region.RegionSize;
    if (next <= address) return false;
    address = next;
  }
  return true;
}

}  // namespace

GameMemoryRead ReadGameMemory(const LiveRam& live, std::vector<std::uint8_t>& into) {
  ProcessHandle process(OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, live.processId));
  if (!process.Get()) {
    // A process that exists but keeps us out is not the same as one that has gone.
    return GetLastError() == ERROR_ACCESS_DENIED ? GameMemoryRead::Unreadable : GameMemoryRead::GameGone;
  }
  const std::uint64_t created = CreationTimeOf(process.Get());
  DWORD exitCode = 0;
  if (created == 0 || created != live.creationTime || !GetExitCodeProcess(process.Get(), &exitCode) ||
      exitCode != STILL_ACTIVE)
    return GameMemoryRead::GameGone;
  if (!IsCommittedAndReadable(process.Get(), std::uintptr_t(live.ramBase), into.size()))
    return GameMemoryRead::NotAllMemory;
  SIZE_T copied = 0;
  const auto* base = reinterpret_cast<const void*>(std::uintptr_t(live.ramBase));
  if (!ReadProcessMemory(process.Get(), base, into.data(), into.size(), &copied) || copied != into.size())
    return GameMemoryRead::Unreadable;
  return GameMemoryRead::Read;
}

}  // namespace brisvane
