#include "GameMemory.h"

#include "Win32.h"

namespace brisvane {
namespace {

std::uint64_t AsNumber(const FILETIME& time) {
  return std::uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

bool CreationTimeOf(HANDLE process, std::uint64_t& creationTime) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
  creationTime = AsNumber(created);
  return true;
}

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
  std::uint64_t creationTime = 0;
  DWORD exitCode = 0;
  if (!CreationTimeOf(process.Get(), creationTime) || creationTime != live.creationTime ||
      !GetExitCodeProcess(process.Get(), &exitCode) || exitCode != STILL_ACTIVE)
    return GameMemoryRead::GameGone;
  SIZE_T copied = 0;
  const auto* base = reinterpret_cast<const void*>(std::uintptr_t(live.ramBase));
  if (!ReadProcessMemory(process.Get(), base, into.data(), into.size(), &copied) || copied != into.size())
    return GameMemoryRead::Unreadable;
  return GameMemoryRead::Read;
}

}  // namespace brisvane
