#pragma once
// The one list of the GPU entries. The call table, the binding's names, the fallbacks, each
// entry's signature and the checks of both platforms' exports are all made from it; the linkers'
// lists (win32/brisvane.def, linux/libgpuBrisvane.map) are checked against it by a test.
//
//   X(name, Windows signature, Linux signature, fallback, heat)
//
// Windows hosts call with the standard calling convention, every argument and the result one
// 32-bit word (pointers included), except GPUaddVertex's three 64-bit coordinates. Linux hosts
// make plain C calls with the types of PCSX-Reloaded's plugin interface. A signature sits in
// parentheses of its own, for the commas inside it.
//
// Fallback: what the library puts in place of an entry the wrapped plugin lacks. Zero answers 0
// (or nothing); WriteWords and ReadWords hand a block of words on one by one through GPUwriteData
// and GPUreadData. An entry with None is answered as absent: nothing, or zero.
//
// Heat: a Hot entry is called per display list, frame, line or word and starts nothing (it finds
// every entry absent before start-up); a Cold one runs the start-up sequence if it has not run.
#include <cstdint>

#define BRISVANE_GPU_ENTRIES(X)                                                                          \
  X(PSEgetLibType, (Word()), (unsigned long()), None, Cold)                                              \
  X(PSEgetLibName, (Word()), (char*()), None, Cold)                                                      \
  X(PSEgetLibVersion, (Word()), (unsigned long()), None, Cold)                                           \
  X(GPUinit, (Word()), (long()), Zero, Cold)                                                             \
  X(GPUshutdown, (Word()), (long()), Zero, Cold)                                                         \
  X(GPUopen, (Word(Word window)), (long(unsigned long* display, char* caption, char* configFile)), None, \
    Cold)                                                                                                \
  X(GPUclose, (Word()), (long()), None, Cold)                                                            \
  X(GPUconfigure, (Word()), (long()), None, Cold)                                                        \
  X(GPUabout, (Word()), (long()), None, Cold)                                                            \
  X(GPUtest, (Word()), (long()), None, Cold)                                                             \
  X(GPUwriteData, (Word(Word word)), (void(std::uint32_t word)), None, Hot)                              \
  X(GPUwriteStatus, (Word(Word word)), (void(std::uint32_t word)), None, Hot)                            \
  X(GPUreadData, (Word()), (std::uint32_t()), None, Hot)                                                 \
  X(GPUreadStatus, (Word()), (std::uint32_t()), None, Hot)                                               \
  X(GPUdmaChain, (Word(Word ram, Word address)), (long(std::uint32_t* ram, std::uint32_t address)), None, Hot) \
  X(GPUgetMode, (Word()), (long()), None, Cold)                                                          \
  X(GPUsetMode, (Word(Word mode)), (void(unsigned long mode)), None, Cold)                               \
  X(GPUupdateLace, (Word()), (void()), None, Hot)                                                        \
  X(GPUmakeSnapshot, (Word()), (void()), Zero, Cold)                                                     \
  X(GPUwriteDataMem, (Word(Word words, Word count)), (void(std::uint32_t* words, int count)), WriteWords, Hot) \
  X(GPUreadDataMem, (Word(Word words, Word count)), (void(std::uint32_t* words, int count)), ReadWords, Hot) \
  X(GPUdisplayText, (Word(Word text)), (void(char* text)), Zero, Cold)                                   \
  X(GPUdisplayFlags, (Word(Word flags)), (void(unsigned long flags)), Zero, Cold)                        \
  X(GPUfreeze, (Word(Word mode, Word state)), (long(std::uint32_t mode, void* state)), Zero, Cold)       \
  X(GPUshowScreenPic, (Word(Word picture)), (long(unsigned char* picture)), Zero, Cold)                  \
  X(GPUgetScreenPic, (Word(Word picture)), (long(unsigned char* picture)), Zero, Cold)                   \
  X(GPUkeypressed, (Word(Word key)), (void(int key)), None, Cold)                                        \
  X(GPUclearDynarec, (Word(Word callback)), (void(void (*callback)())), None, Cold)                      \
  X(GPUhSync, (Word(Word line)), (void(int line)), None, Hot)                                            \
  X(GPUvBlank, (Word(Word active)), (void(int active)), None, Hot)                                       \
  X(GPUvisualVibration, (Word(Word small, Word big)), (void(std::uint32_t small, std::uint32_t big)), None, Cold) \
  X(GPUcursor, (Word(Word player, Word x, Word y)), (void(int player, int x, int y)), None, Hot)         \
  X(GPUaddVertex, (Word(std::int16_t sx, std::int16_t sy, std::int64_t fx, std::int64_t fy, std::int64_t fz)), \
    (void(short sx, short sy, std::int64_t fx, std::int64_t fy, std::int64_t fz)), None, Hot)

// The entries only Linux hosts ask for; Windows hosts do not, so they have no Windows signature.
#define BRISVANE_LINUX_ONLY_GPU_ENTRIES(X)      \
  X(GPUtoggleDebug, (), (void()), None, Cold)   \
  X(GPUsetSpeed, (), (void(float speed)), None, Cold)

// This platform's entries, in call table order, and which signature of an entry is this one's.
#ifdef _WIN32
#define BRISVANE_PLATFORM_GPU_ENTRIES(X) BRISVANE_GPU_ENTRIES(X)
#define BRISVANE_PLATFORM_SIGNATURE(windows, linux) BRISVANE_SIGNATURE(windows)
#else
#define BRISVANE_PLATFORM_GPU_ENTRIES(X) BRISVANE_GPU_ENTRIES(X) BRISVANE_LINUX_ONLY_GPU_ENTRIES(X)
#define BRISVANE_PLATFORM_SIGNATURE(windows, linux) BRISVANE_SIGNATURE(linux)
#endif

namespace brisvane {

// The first 26 are the PSEmu Pro interface itself, at the DLL's ordinals 1 to 26.
constexpr int kInterfaceEntryCount = 26;

// Every Windows argument and result: one 32-bit word.
using Word = std::uint32_t;

enum class Fallback { None, Zero, WriteWords, ReadWords };
enum class Heat { Hot, Cold };

}  // namespace brisvane

// Removes the parentheses around a signature.
#define BRISVANE_SIGNATURE(signature) BRISVANE_UNWRAP signature
#define BRISVANE_UNWRAP(...) __VA_ARGS__
