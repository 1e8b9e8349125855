#pragma once
// The entries as Linux hosts call them (PCSX-Reloaded's plugin interface): plain C calls, each
// entry with its own signature, pointers as pointers. Included by CallTable.h.
#include <cstdint>

namespace brisvane {

// The signature of each entry: what the library exports and what it calls in the wrapped plugin.
template <GpuEntry entry>
struct EntryAbi;
#define BRISVANE_ENTRY_ABI(name, ...) \
  template <>                         \
  struct EntryAbi<GpuEntry::name> {   \
    using Signature = __VA_ARGS__;    \
  };
BRISVANE_ENTRY_ABI(PSEgetLibType, unsigned long())
BRISVANE_ENTRY_ABI(PSEgetLibName, char*())
BRISVANE_ENTRY_ABI(PSEgetLibVersion, unsigned long())
BRISVANE_ENTRY_ABI(GPUinit, long())
BRISVANE_ENTRY_ABI(GPUshutdown, long())
BRISVANE_ENTRY_ABI(GPUopen, long(unsigned long* display, char* caption, char* configFile))
BRISVANE_ENTRY_ABI(GPUclose, long())
BRISVANE_ENTRY_ABI(GPUconfigure, long())
BRISVANE_ENTRY_ABI(GPUabout, void())
BRISVANE_ENTRY_ABI(GPUtest, long())
BRISVANE_ENTRY_ABI(GPUwriteData, void(std::uint32_t word))
BRISVANE_ENTRY_ABI(GPUwriteStatus, void(std::uint32_t word))
BRISVANE_ENTRY_ABI(GPUreadData, std::uint32_t())
BRISVANE_ENTRY_ABI(GPUreadStatus, std::uint32_t())
BRISVANE_ENTRY_ABI(GPUdmaChain, long(std::uint32_t* ram, std::uint32_t address))
BRISVANE_ENTRY_ABI(GPUgetMode, long())
BRISVANE_ENTRY_ABI(GPUsetMode, void(unsigned long mode))
BRISVANE_ENTRY_ABI(GPUupdateLace, void())
BRISVANE_ENTRY_ABI(GPUmakeSnapshot, void())
BRISVANE_ENTRY_ABI(GPUwriteDataMem, void(std::uint32_t* words, int count))
BRISVANE_ENTRY_ABI(GPUreadDataMem, void(std::uint32_t* words, int count))
BRISVANE_ENTRY_ABI(GPUdisplayText, void(char* text))
BRISVANE_ENTRY_ABI(GPUdisplayFlags, void(unsigned long flags))
BRISVANE_ENTRY_ABI(GPUfreeze, long(std::uint32_t mode, void* state))
BRISVANE_ENTRY_ABI(GPUshowScreenPic, long(unsigned char* picture))
BRISVANE_ENTRY_ABI(GPUgetScreenPic, long(unsigned char* picture))
BRISVANE_ENTRY_ABI(GPUkeypressed, void(int key))
BRISVANE_ENTRY_ABI(GPUtoggleDebug, void())
BRISVANE_ENTRY_ABI(GPUclearDynarec, void(void (*callback)()))
BRISVANE_ENTRY_ABI(GPUhSync, void(int line))
BRISVANE_ENTRY_ABI(GPUvBlank, void(int active))
BRISVANE_ENTRY_ABI(GPUvisualVibration, void(std::uint32_t small, std::uint32_t big))
BRISVANE_ENTRY_ABI(GPUcursor, void(int player, int x, int y))
BRISVANE_ENTRY_ABI(GPUaddVertex, void(short sx, short sy, std::int64_t fx, std::int64_t fy, std::int64_t fz))
BRISVANE_ENTRY_ABI(GPUsetSpeed, void(float speed))
#undef BRISVANE_ENTRY_ABI

template <GpuEntry entry>
using EntryPointer = typename EntryAbi<entry>::Signature*;

template <class Signature>
struct Forwarding;
template <class Result, class... Params>
struct Forwarding<Result(Params...)> {
  template <GpuEntry entry>
  static Result To(Params... params) {
    auto call = reinterpret_cast<Result (*)(Params...)>(gCallTable.entries[int(entry)]);
    if (call) return call(params...);
    return Result();
  }
};

// Forwarding: the entry is read at every call, and an absent one is never called; it answers
// as a plugin without the entry would, with nothing or zero.
template <GpuEntry entry, class... Args>
inline auto Forward(Args... args) {
  return Forwarding<typename EntryAbi<entry>::Signature>::template To<entry>(args...);
}

// The text the bound PSEgetLibName entry reports; the entry must be present.
inline const char* CallReportedName() { return EntryOf<EntryPointer<GpuEntry::PSEgetLibName>>(GpuEntry::PSEgetLibName)(); }

}  // namespace brisvane
