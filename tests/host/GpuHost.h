#pragma once
// Plays the emulator's part: loads a GPU plugin and calls its exports through stdcall pointers,
// checking that every call leaves the stack as it found it.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace host {

using u32 = std::uint32_t;

class GpuPluginHost {
 public:
  explicit GpuPluginHost(const std::string& path);
  ~GpuPluginHost();
  GpuPluginHost(const GpuPluginHost&) = delete;
  GpuPluginHost& operator=(const GpuPluginHost&) = delete;

  bool IsLoaded() const { return library_ != nullptr; }
  void* Proc(const char* name) const;

  // Calls the named export with these 32-bit arguments; an absent export is not called and
  // gives 0. StackImbalance() then tells the bytes the callee failed to remove (0 when sound).
  u32 Call(const char* name, std::initializer_list<u32> args = {});
  std::int32_t StackImbalance() const { return stackImbalance_; }

  template <class Fn>
  Fn Typed(const char* name) const {
    return reinterpret_cast<Fn>(Proc(name));
  }

 private:
  void* library_ = nullptr;
  std::int32_t stackImbalance_ = 0;
};

// The raw call: pushes args right to left, calls, and measures the stack pointer around it.
u32 CallStdcall(void* proc, const u32* args, int argCount, std::int32_t* stackImbalance);

using Call0 = u32(__stdcall*)();
using Call1 = u32(__stdcall*)(u32);
using Call2 = u32(__stdcall*)(u32, u32);

}  // namespace host
