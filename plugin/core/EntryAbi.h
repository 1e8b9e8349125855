#pragma once
// Each entry as this platform's hosts call it, made from the entry list: its signature with the
// platform's calling convention, its fallback and its heat, and the forwarding over them.
// Included by CallTable.h.
#include <cstdint>

#ifdef _WIN32
#define BRISVANE_GPU_CALL __stdcall
#else
#define BRISVANE_GPU_CALL
#endif

namespace brisvane {

template <class Signature>
struct GpuCallOf;
template <class Result, class... Params>
struct GpuCallOf<Result(Params...)> {
  using Pointer = Result(BRISVANE_GPU_CALL*)(Params...);
};

template <GpuEntry entry>
struct EntryAbi;
#define BRISVANE_ENTRY_ABI(name, windows, linux, fallback, heat)        \
  template <>                                                           \
  struct EntryAbi<GpuEntry::name> {                                     \
    using Signature = BRISVANE_PLATFORM_SIGNATURE(windows, linux);      \
    static constexpr Fallback kFallback = Fallback::fallback;           \
    static constexpr Heat kHeat = Heat::heat;                           \
  };
BRISVANE_PLATFORM_GPU_ENTRIES(BRISVANE_ENTRY_ABI)
#undef BRISVANE_ENTRY_ABI

template <GpuEntry entry>
using EntrySignature = typename EntryAbi<entry>::Signature;
template <GpuEntry entry>
using EntryPointer = typename GpuCallOf<EntrySignature<entry>>::Pointer;

// The entry as the table holds it now; absent is null.
template <GpuEntry entry>
EntryPointer<entry> EntryOf() {
  return reinterpret_cast<EntryPointer<entry>>(gCallTable.entries[int(entry)]);
}

template <class Signature>
struct Forwarding;
template <class Result, class... Params>
struct Forwarding<Result(Params...)> {
  template <GpuEntry entry>
  static Result To(Params... params) {
    if (EntryPointer<entry> call = EntryOf<entry>()) return call(params...);
    return Result();
  }
};

// Forwarding: the entry is read at every call, and an absent one is never called; it answers
// as a plugin without the entry would, with nothing or zero.
template <GpuEntry entry, class... Args>
inline auto Forward(Args... args) {
  return Forwarding<EntrySignature<entry>>::template To<entry>(args...);
}

// On Windows a pointer travels as a 32-bit word; on Linux as itself.
inline const char* TextAt(std::uint32_t address) { return reinterpret_cast<const char*>(std::uintptr_t(address)); }
inline const char* TextAt(const char* text) { return text; }
inline std::uint32_t* WordsAt(std::uint32_t address) { return reinterpret_cast<std::uint32_t*>(std::uintptr_t(address)); }
inline std::uint32_t* WordsAt(std::uint32_t* words) { return words; }

// The text the bound PSEgetLibName entry reports; the entry must be present.
inline const char* CallReportedName() { return TextAt(EntryOf<GpuEntry::PSEgetLibName>()()); }

}  // namespace brisvane
