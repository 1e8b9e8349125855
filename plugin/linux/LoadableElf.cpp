#include "LoadableElf.h"

#include "LittleEndian.h"

namespace brisvane {
namespace {

constexpr std::uint8_t kElfClass32 = 1, kElfClass64 = 2;  // e_ident[EI_CLASS]
constexpr std::uint8_t kLittleEndian = 1;                 // e_ident[EI_DATA]
constexpr std::uint32_t kLoadSegment = 1;                 // PT_LOAD

// Where the fields the rule reads lie in each class's headers.
struct ElfLayout {
  std::size_t headerBytes;
  std::size_t programHeaderOffsetAt, programHeaderSizeAt, programHeaderCountAt;
  std::size_t programHeaderBytes;
  std::size_t segmentOffsetAt, segmentFileBytesAt;
};
constexpr ElfLayout kLayout32{52, 28, 42, 44, 32, 4, 16};
constexpr ElfLayout kLayout64{64, 32, 54, 56, 56, 8, 32};

const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// A field of the class's width: 4 bytes in a 32-bit file, 8 in a 64-bit one.
std::uint64_t WordAt(std::string_view bytes, std::size_t at, bool is64Bit) {
  return is64Bit ? LoadLittleEndian<std::uint64_t>(Bytes(bytes) + at) : LoadLittleEndian<std::uint32_t>(Bytes(bytes) + at);
}

// offset + bytes <= fileBytes, with no sum that could wrap.
bool InsideFile(std::uint64_t offset, std::uint64_t bytes, std::uint64_t fileBytes) {
  return offset <= fileBytes && bytes <= fileBytes - offset;
}

}  // namespace

ElfRefusal ReadElfHeader(std::string_view head, std::uint64_t fileBytes, ElfMachine machine,
                         ElfProgramHeaders& programHeaders) {
  if (head.size() > fileBytes) head = head.substr(0, std::size_t(fileBytes));
  if (head.size() < 4 || head.substr(0, 4) != std::string_view("\x7f" "ELF", 4)) return ElfRefusal::NotElf;
  if (head.size() < 6) return ElfRefusal::HeadersPastEnd;
  const std::uint8_t elfClass = std::uint8_t(head[4]);
  if (elfClass != kElfClass32 && elfClass != kElfClass64) return ElfRefusal::NotElf;
  const bool is64Bit = elfClass == kElfClass64;
  if (is64Bit != machine.is64Bit) return ElfRefusal::OtherClass;
  if (std::uint8_t(head[5]) != kLittleEndian) return ElfRefusal::OtherByteOrder;
  const ElfLayout& layout = is64Bit ? kLayout64 : kLayout32;
  if (head.size() < layout.headerBytes) return ElfRefusal::HeadersPastEnd;
  if (LoadLittleEndian<std::uint16_t>(Bytes(head) + 18) != machine.machine) return ElfRefusal::OtherMachine;
  // The loader takes program headers of its own size only.
  if (LoadLittleEndian<std::uint16_t>(Bytes(head) + layout.programHeaderSizeAt) != layout.programHeaderBytes)
    return ElfRefusal::NotElf;
  programHeaders.offset = WordAt(head, layout.programHeaderOffsetAt, is64Bit);
  programHeaders.bytes =
      std::uint64_t(LoadLittleEndian<std::uint16_t>(Bytes(head) + layout.programHeaderCountAt)) * layout.programHeaderBytes;
  if (!InsideFile(programHeaders.offset, programHeaders.bytes, fileBytes)) return ElfRefusal::HeadersPastEnd;
  return ElfRefusal::None;
}

ElfRefusal CheckLoadSegments(std::string_view programHeaders, std::uint64_t fileBytes, bool is64Bit) {
  const ElfLayout& layout = is64Bit ? kLayout64 : kLayout32;
  for (std::size_t at = 0; at + layout.programHeaderBytes <= programHeaders.size(); at += layout.programHeaderBytes) {
    const std::string_view header = programHeaders.substr(at, layout.programHeaderBytes);
    if (LoadLittleEndian<std::uint32_t>(Bytes(header)) != kLoadSegment) continue;
    if (!InsideFile(WordAt(header, layout.segmentOffsetAt, is64Bit), WordAt(header, layout.segmentFileBytesAt, is64Bit),
                    fileBytes))
      return ElfRefusal::SegmentPastEnd;
  }
  return ElfRefusal::None;
}

}  // namespace brisvane
