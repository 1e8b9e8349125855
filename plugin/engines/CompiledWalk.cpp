// Running the decoded codes (CompiledCodes.h) over the 2 MiB at the RAM base. Offsets were mapped
// and checked when the list was made, so the operations touch RAM directly; only a serial write
// and a copy that leave the 2 MiB map element by element, through the RAM accessor. Tests stay
// branches: they hold or fail the same way frame after frame, which a branch predicts well.
#include "plugin/engines/CompiledCodes.h"
#include "plugin/engines/EmuRam.h"
#include "shared/LittleEndian.h"

namespace brisvane {

namespace {

// An operation's offset and value, the two words after its header.
struct Operands {
  std::uint32_t offset;
  std::uint32_t value;
};

Operands OperandsOf(const std::uint32_t* op) { return {op[1], op[2]}; }

// Words an operation with an offset and a value takes, its header included.
constexpr std::uint32_t kWithOperands = 3;

template <typename Word>
void StoreRun(std::uint8_t* ram, const std::uint32_t* pairs, std::uint32_t count) {
  for (const std::uint32_t* pair = pairs; pair != pairs + 2 * count; pair += 2) {
    StoreLittleEndian<Word>(ram + pair[0], Word(pair[1]));
  }
}

void GuardedStoreRun16(std::uint8_t* ram, const std::uint32_t* stores, std::uint32_t count) {
  for (const std::uint32_t* store = stores; store != stores + 4 * count; store += 4) {
    if (LoadLittleEndian<std::uint16_t>(ram + store[0]) == store[1]) {
      StoreLittleEndian<std::uint16_t>(ram + store[2], std::uint16_t(store[3]));
    }
  }
}

template <typename Word>
Word ValueAt(const std::uint8_t* ram, Operands operands) {
  return LoadLittleEndian<Word>(ram + operands.offset);
}

template <typename Word>
void AddAt(std::uint8_t* ram, Operands operands) {
  StoreLittleEndian<Word>(ram + operands.offset, Word(ValueAt<Word>(ram, operands) + operands.value));
}

// Upwards one byte at a time, so a destination just above the source repeats the first bytes.
void CopyInside(std::uint8_t* ram, Operands operands, std::uint32_t count) {
  for (std::uint32_t k = 0; k < count; ++k) ram[operands.value + k] = ram[operands.offset + k];
}

void CopyMapped(std::uint8_t* ram, Operands operands, std::uint32_t count) {
  const EmuRam mapped(ram);
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint8_t byte = 0;
    if (mapped.Read8(operands.offset + k, byte)) mapped.Write8(operands.value + k, byte);
  }
}

SerialRun SerialAt(const std::uint32_t* words) {
  return {SerialWidth(words[0]), words[1], words[2], words[3], words[4], words[5]};
}

// The Extended engine's operations, at the mapped offsets of their own tables; every width is
// read and written little-endian as its RAM holds it.
std::uint32_t Load(const std::uint8_t* ram, std::uint32_t width, std::uint32_t offset) {
  switch (width) {
    case 1: return ram[offset];
    case 2: return LoadLittleEndian<std::uint16_t>(ram + offset);
    default: return LoadLittleEndian<std::uint32_t>(ram + offset);
  }
}

void Store(std::uint8_t* ram, std::uint32_t width, std::uint32_t offset, std::uint32_t value) {
  switch (width) {
    case 1: ram[offset] = std::uint8_t(value); break;
    case 2: StoreLittleEndian<std::uint16_t>(ram + offset, std::uint16_t(value)); break;
    default: StoreLittleEndian<std::uint32_t>(ram + offset, value); break;
  }
}

template <typename Word, typename Change>
void ChangeAt(std::uint8_t* ram, Operands operands, Change change) {
  StoreLittleEndian<Word>(ram + operands.offset, Word(change(ValueAt<Word>(ram, operands), operands.value)));
}

bool MatchStores(std::uint8_t* ram, const CompiledMatch& match) {
  if (Load(ram, match.width, match.offset) != match.expected) return false;
  Store(ram, match.width, match.offset, match.value);
  return true;
}

void ToggleAt(std::uint8_t* ram, const CompiledMatch& match) {
  const std::uint32_t actual = Load(ram, match.width, match.offset);
  if (actual == match.expected) Store(ram, match.width, match.offset, match.value);
  else if (actual == match.value) Store(ram, match.width, match.offset, match.expected);
}

void ClampAt(std::uint8_t* ram, const CompiledClamp& clamp) {
  const std::uint32_t actual = Load(ram, clamp.width, clamp.offset);
  if (actual < clamp.range.low) Store(ram, clamp.width, clamp.offset, clamp.range.below);
  else if (actual > clamp.range.high) Store(ram, clamp.width, clamp.offset, clamp.range.above);
}

// Returns the operation the walk goes on with.
__attribute__((noinline)) const std::uint32_t* ExtendedStep(std::uint8_t* ram, CompiledCodes& codes,
                                                            const std::uint32_t* op) {
  const std::uint32_t argument = OpArgument(*op);
  const std::uint32_t* const failed = codes.words + argument;
  const auto add = [](std::uint32_t a, std::uint32_t b) { return a + b; };
  const auto setBits = [](std::uint32_t a, std::uint32_t b) { return a | b; };
  const auto clearBits = [](std::uint32_t a, std::uint32_t b) { return a & ~b; };
  switch (OpKindOf(*op)) {
    case OpKind::Add32: ChangeAt<std::uint32_t>(ram, OperandsOf(op), add); break;
    case OpKind::SetBits8: ChangeAt<std::uint8_t>(ram, OperandsOf(op), setBits); break;
    case OpKind::SetBits16: ChangeAt<std::uint16_t>(ram, OperandsOf(op), setBits); break;
    case OpKind::SetBits32: ChangeAt<std::uint32_t>(ram, OperandsOf(op), setBits); break;
    case OpKind::ClearBits8: ChangeAt<std::uint8_t>(ram, OperandsOf(op), clearBits); break;
    case OpKind::ClearBits16: ChangeAt<std::uint16_t>(ram, OperandsOf(op), clearBits); break;
    case OpKind::ClearBits32: ChangeAt<std::uint32_t>(ram, OperandsOf(op), clearBits); break;
    case OpKind::Equal32:
      if (ValueAt<std::uint32_t>(ram, OperandsOf(op)) != op[2]) return failed;
      break;
    case OpKind::NotEqual32:
      if (ValueAt<std::uint32_t>(ram, OperandsOf(op)) == op[2]) return failed;
      break;
    case OpKind::Less32:
      if (ValueAt<std::uint32_t>(ram, OperandsOf(op)) >= op[2]) return failed;
      break;
    case OpKind::Greater32:
      if (ValueAt<std::uint32_t>(ram, OperandsOf(op)) <= op[2]) return failed;
      break;
    case OpKind::StoreIfEqual: MatchStores(ram, codes.matches[argument]); return op + 1;
    case OpKind::RestoringStoreIfEqual:
      if (MatchStores(ram, codes.matches[argument])) codes.state.NoteStored(int(argument));
      return op + 1;
    case OpKind::Toggle: ToggleAt(ram, codes.matches[argument]); return op + 1;
    case OpKind::Clamp: ClampAt(ram, codes.clamps[argument]); return op + 1;
    case OpKind::Delay:
      if (codes.state.Runs() * 10 / 3 < op[1]) return failed;
      return op + 2;
    case OpKind::CountRun: codes.state.CountRun(); return op + 1;
    case OpKind::Register:
      ApplyRegisterStep(codes.registerSteps[argument], codes.state.Registers(), EmuRam(ram));
      return op + 1;
    case OpKind::RegisterTest:
      if (!RegisterTestHolds(codes.registerSteps[op[1]], codes.state.Registers())) return failed;
      return op + 2;
    case OpKind::End:
    case OpKind::Jump:
    case OpKind::Store8:
    case OpKind::Store16:
    case OpKind::Store32:
    case OpKind::StoreOne8:
    case OpKind::StoreOne16:
    case OpKind::StoreOne32:
    case OpKind::Add8:
    case OpKind::Add16:
    case OpKind::Equal8:
    case OpKind::NotEqual8:
    case OpKind::Less8:
    case OpKind::Greater8:
    case OpKind::Equal16:
    case OpKind::NotEqual16:
    case OpKind::Less16:
    case OpKind::Greater16:
    case OpKind::GuardedStores16:
    case OpKind::Serial:
    case OpKind::CopyInside:
    case OpKind::CopyMapped:
      break;  // the operations of every engine, which RunCompiledCodes runs itself
  }
  return op + kWithOperands;
}

// The list's own loop, made twice: for the Extended engine's lists, which alone hold its
// operations, and for the others, whose loop then stays as small and as fast as they had it.
template <bool kExtended>
void RunList(std::uint8_t* const ram, CompiledCodes& codes) {
  const std::uint32_t* op = codes.words;
  for (;;) {
    // A count, or for a jump and a test the word the walk goes on at.
    const std::uint32_t argument = OpArgument(*op);
    switch (OpKindOf(*op)) {
      case OpKind::End: return;
      case OpKind::Jump: op = codes.words + argument; continue;
      case OpKind::Store8: StoreRun<std::uint8_t>(ram, op + 1, argument); op += 1 + 2 * argument; continue;
      case OpKind::Store16: StoreRun<std::uint16_t>(ram, op + 1, argument); op += 1 + 2 * argument; continue;
      case OpKind::Store32: StoreRun<std::uint32_t>(ram, op + 1, argument); op += 1 + 2 * argument; continue;
      case OpKind::StoreOne8: StoreRun<std::uint8_t>(ram, op + 1, 1); break;
      case OpKind::StoreOne16: StoreRun<std::uint16_t>(ram, op + 1, 1); break;
      case OpKind::StoreOne32: StoreRun<std::uint32_t>(ram, op + 1, 1); break;
      case OpKind::Add8: AddAt<std::uint8_t>(ram, OperandsOf(op)); break;
      case OpKind::Add16: AddAt<std::uint16_t>(ram, OperandsOf(op)); break;
      case OpKind::Equal8:
        if (ValueAt<std::uint8_t>(ram, OperandsOf(op)) != op[2]) { op = codes.words + argument; continue; }
        break;
      case OpKind::NotEqual8:
        if (ValueAt<std::uint8_t>(ram, OperandsOf(op)) == op[2]) { op = codes.words + argument; continue; }
        break;
      case OpKind::Less8:
        if (ValueAt<std::uint8_t>(ram, OperandsOf(op)) >= op[2]) { op = codes.words + argument; continue; }
        break;
      case OpKind::Greater8:
        if (ValueAt<std::uint8_t>(ram, OperandsOf(op)) <= op[2]) { op = codes.words + argument; continue; }
        break;
      case OpKind::Equal16:
        if (ValueAt<std::uint16_t>(ram, OperandsOf(op)) != op[2]) { op = codes.words + argument; continue; }
        break;
      case OpKind::NotEqual16:
        if (ValueAt<std::uint16_t>(ram, OperandsOf(op)) == op[2]) { op = codes.words + argument; continue; }
        break;
      case OpKind::Less16:
        if (ValueAt<std::uint16_t>(ram, OperandsOf(op)) >= op[2]) { op = codes.words + argument; continue; }
        break;
      case OpKind::Greater16:
        if (ValueAt<std::uint16_t>(ram, OperandsOf(op)) <= op[2]) { op = codes.words + argument; continue; }
        break;
      case OpKind::GuardedStores16:
        GuardedStoreRun16(ram, op + 1, argument);
        op += 1 + 4 * argument;
        continue;
      case OpKind::Serial:
        WriteSerial(EmuRam(ram), SerialAt(op + 1));
        op += 1 + CompiledCodes::kSerialWords;
        continue;
      case OpKind::CopyInside: CopyInside(ram, OperandsOf(op), argument); break;
      case OpKind::CopyMapped: CopyMapped(ram, OperandsOf(op), argument); break;
      default:
        // The Extended engine's operations (from Add32 on), which no other list holds.
        if constexpr (kExtended) {
          op = ExtendedStep(ram, codes, op);
          continue;
        }
        break;
    }
    op += kWithOperands;
  }
}

}  // namespace

void RunCompiledCodes(std::uintptr_t ramBase, CompiledCodes& codes) {
  if (ramBase == 0) return;
  std::uint8_t* const ram = reinterpret_cast<std::uint8_t*>(ramBase);
  if (codes.extended) return RunList<true>(ram, codes);
  RunList<false>(ram, codes);
}

void RunNoCodes(std::uintptr_t, CompiledCodes&) {}

void RestoreSwitchedOffCodes(std::uintptr_t ramBase, CompiledCodes& codes) {
  if (ramBase == 0) return;
  std::uint8_t* const ram = reinterpret_cast<std::uint8_t*>(ramBase);
  for (int k = 0; k < codes.matchCount; ++k) {
    if (!codes.state.Stored(k)) continue;
    const CompiledMatch& match = codes.matches[k];
    if (Load(ram, match.width, match.offset) == match.value) Store(ram, match.width, match.offset, match.expected);
  }
}

}  // namespace brisvane
