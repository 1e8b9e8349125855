// Making the list a trigger runs (CompiledCodes.h) from the code block. A walk starts a code at
// pair 0, after each code, and wherever a test that does not hold lands; the Standard engine's
// test can land on the second pair of a serial write, which then runs as a code of its own. So
// the pairs a walk can start a code at are found first, then each one's code is put down once, in
// pair order, and where a test lands is resolved to the operation put down for that pair. Every
// jump goes forward, so a run of the list ends after at most its length of operations.
// A test that guards one write of its own (failing, it passes over that write alone, and nothing
// else jumps in or past it) leaves the writes gathered before it pending wherever the two touch
// none of their bytes, as an increment does: players' lists hold a few guarded writes among many
// plain ones, so the plain writes of a whole block gather into one run per width.
#include "plugin/engines/CompiledCodes.h"
#include "plugin/engines/DecodedCode.h"
#include "plugin/engines/EmuRam.h"

namespace brisvane {

namespace {

struct CodeStarts {
  DecodedCode codes[kPairCount];
  bool starts[kPairCount + 1] = {};
  // How many operations jump here: the operation put down for this pair must begin there.
  int landings[kPairCount + 1] = {};
};

void FindCodeStarts(CodeDecoder decode, const std::uint8_t* codeBlock, int end, CodeStarts& found) {
  // Each start adds at most two more, so this many can wait at once.
  int pending[2 * kPairCount + 1];
  int waiting = 0;
  pending[waiting++] = 0;
  while (waiting > 0) {
    const int at = pending[--waiting];
    if (at >= end || found.starts[at]) continue;
    found.starts[at] = true;
    const DecodedCode& code = found.codes[at] = decode(codeBlock, at, end);
    if (code.effect == CodeEffect::EndWalk) continue;
    pending[waiting++] = at + code.pairs;
    if (MayGoToFailPair(code.effect)) {
      ++found.landings[code.failPair];
      pending[waiting++] = code.failPair;
    }
  }
  // A two-pair code whose second pair also starts a code goes on past it by a jump.
  for (int at = 0; at + 1 < end; ++at) {
    if (found.starts[at] && found.codes[at].pairs == 2 && found.starts[at + 1]) ++found.landings[at + 2];
  }
}

// A test at `at` that, failing, passes over the one write after it alone, where nothing else lands
// and after which only the test lands.
bool GuardsOneStore(const CodeStarts& found, int at, int end) {
  const DecodedCode& test = found.codes[at];
  if (test.effect != CodeEffect::Test || test.pairs != 1 || test.failPair != at + 2 || at + 1 >= end ||
      found.landings[at + 2] != 1) {
    return false;
  }
  const DecodedCode& guarded = found.codes[at + 1];
  return found.starts[at + 1] && found.landings[at + 1] == 0 && guarded.effect == CodeEffect::Store &&
         guarded.pairs == 1;
}

OpKind StoreKind(std::uint32_t width, int count) {
  if (count == 1) return width == 1 ? OpKind::StoreOne8 : width == 2 ? OpKind::StoreOne16 : OpKind::StoreOne32;
  return width == 1 ? OpKind::Store8 : width == 2 ? OpKind::Store16 : OpKind::Store32;
}

// One kind per width: 8, 16 and 32 bits.
OpKind OfWidth(std::uint32_t width, OpKind bits8, OpKind bits16, OpKind bits32) {
  return width == 1 ? bits8 : width == 2 ? bits16 : bits32;
}

OpKind TestOpKind(std::uint32_t width, CodeComparison comparison) {
  switch (comparison) {
    case CodeComparison::Equal: return OfWidth(width, OpKind::Equal8, OpKind::Equal16, OpKind::Equal32);
    case CodeComparison::NotEqual: return OfWidth(width, OpKind::NotEqual8, OpKind::NotEqual16, OpKind::NotEqual32);
    case CodeComparison::Less: return OfWidth(width, OpKind::Less8, OpKind::Less16, OpKind::Less32);
    case CodeComparison::Greater: return OfWidth(width, OpKind::Greater8, OpKind::Greater16, OpKind::Greater32);
  }
  return OpKind::Jump;
}

constexpr bool SharesAByte(std::uint32_t at, std::uint32_t width, std::uint32_t other, std::uint32_t otherWidth) {
  return at < other + otherWidth && other < at + width;
}

struct PendingStore {
  std::uint32_t offset;  // mapped: the whole write lies inside the 2 MiB
  std::uint32_t value;
};

// Both runs of a copy inside one image of the 2 MiB, where mapping each byte is a plain shift.
bool CopyStaysInside(std::uint32_t offset, std::uint32_t length) {
  return offset < kMirroredBytes && (offset & (kMainRamBytes - 1)) + length <= kMainRamBytes;
}

// Writes that follow each other with nothing between them that reads RAM or jumps in gather into
// one operation per width. Their order within a width is kept; writes of different widths change
// order only where no byte of one is a byte of the other, so the RAM they leave is the same.
class StoreGroup {
 public:
  // A pending write of another width shares a byte with these.
  bool Overlaps(std::uint32_t width, std::uint32_t at) const {
    for (int w = 0; w < 3; ++w) {
      if (kWidths[w] != width && WidthTouches(w, width, at)) return true;
    }
    return false;
  }

  // A pending write of any width shares a byte with these.
  bool Touches(std::uint32_t width, std::uint32_t at) const {
    for (int w = 0; w < 3; ++w) {
      if (WidthTouches(w, width, at)) return true;
    }
    return false;
  }

  void Add(std::uint32_t width, PendingStore store) {
    const int w = IndexOf(width);
    pending_[w][count_[w]++] = store;
  }

  // One operation per width that has writes.
  template <typename PutRun>
  void Drain(PutRun putRun) {
    for (int w = 0; w < 3; ++w) {
      if (count_[w] > 0) putRun(kWidths[w], pending_[w], count_[w]);
      count_[w] = 0;
    }
  }

 private:
  static constexpr std::uint32_t kWidths[3] = {4, 2, 1};
  static int IndexOf(std::uint32_t width) { return width == 4 ? 0 : width == 2 ? 1 : 2; }

  bool WidthTouches(int w, std::uint32_t width, std::uint32_t at) const {
    for (int i = 0; i < count_[w]; ++i) {
      if (SharesAByte(at, width, pending_[w][i].offset, kWidths[w])) return true;
    }
    return false;
  }

  PendingStore pending_[3][kPairCount];
  int count_[3] = {};
};

class ListBuilder {
 public:
  explicit ListBuilder(CompiledCodes& compiled) : compiled_(compiled) {}

  // Where the walk can land: the writes gathered so far go down first.
  int Landing() {
    PutGroup();
    return words_;
  }

  void Put(const DecodedCode& code, int at) {
    switch (code.effect) {
      case CodeEffect::Store: return PutStore(code);
      case CodeEffect::Add: return PutAdd(code);
      case CodeEffect::Test: return PutTest(code, at);
      case CodeEffect::Serial: return PutSerial(code.serial);
      case CodeEffect::Copy: return PutCopy(code);
      case CodeEffect::SetBits:
        return PutAt(code, OfWidth(code.width, OpKind::SetBits8, OpKind::SetBits16, OpKind::SetBits32));
      case CodeEffect::ClearBits:
        return PutAt(code, OfWidth(code.width, OpKind::ClearBits8, OpKind::ClearBits16, OpKind::ClearBits32));
      case CodeEffect::Skip:
        if (code.failPair != at + 1) PutJump(code.failPair);
        return;
      case CodeEffect::Delay: return PutDelay(code, at);
      case CodeEffect::StoreIfEqual: return PutMatch(code, OpKind::StoreIfEqual);
      case CodeEffect::RestoringStoreIfEqual: return PutMatch(code, OpKind::RestoringStoreIfEqual);
      case CodeEffect::Toggle: return PutMatch(code, OpKind::Toggle);
      case CodeEffect::Clamp: return PutClamp(code);
      case CodeEffect::Register: return PutRegisterStep(code, OpKind::Register);
      case CodeEffect::RegisterTest: return PutRegisterStep(code, OpKind::RegisterTest);
      case CodeEffect::Nothing:
      case CodeEffect::EndWalk:  // only ever the last code, so the list's end follows anyway
        return;
    }
  }

  void PutJump(int pair) { AddLinked(OpKind::Jump, pair); }

  // Where only the guarded write's own test lands: the writes still pending run on either path.
  int GuardedLanding() const { return words_; }

  // A test and the one write it passes over when it fails, or false (nothing put down) when either
  // touches a pending write or a target is refused. A 16-bit equal test guarding a 16-bit write
  // joins the guarded writes before it, which go down together; others go down at once.
  bool PutGuardedStore(const DecodedCode& test, const DecodedCode& store) {
    std::uint32_t tested = 0;
    std::uint32_t stored = 0;
    if (!MapRamOffset(test.offset, test.width, tested) || !MapRamOffset(store.offset, store.width, stored) ||
        group_.Touches(test.width, tested) || group_.Touches(store.width, stored)) {
      return false;
    }
    if (test.comparison == CodeComparison::Equal && test.width == 2 && store.width == 2) {
      guarded_[guardedCount_++] = GuardedStore{tested, test.value, stored, store.value};
      return true;
    }
    PutGuardedRun();
    linkedAt_[linked_++] = words_;
    Word(OpHeader(TestOpKind(test.width, test.comparison), std::uint32_t(test.failPair)));
    Word(tested);
    Word(test.value);
    Word(OpHeader(StoreKind(store.width, 1), 0));
    Word(stored);
    Word(store.value);
    return true;
  }

  // Where every walk ends, counting its run when the list holds a delay.
  void PutCountRunIfDelayed() {
    if (delayed_) Add(OpKind::CountRun, 0);
  }

  void Finish(const int (&labels)[kPairCount + 1]) {
    Add(OpKind::End, 0);
    for (int i = 0; i < linked_; ++i) {
      std::uint32_t& header = compiled_.words[linkedAt_[i]];
      header = OpHeader(OpKindOf(header), std::uint32_t(labels[OpArgument(header)]));
    }
  }

 private:
  void Word(std::uint32_t word) { compiled_.words[words_++] = word; }

  // Every operation but a write reads RAM or leaves the straight path: the group ends before it.
  void Add(OpKind kind, std::uint32_t argument) {
    PutGroup();
    Word(OpHeader(kind, argument));
  }

  // An operation whose link names a pair until the labels are known.
  void AddLinked(OpKind kind, int pair) {
    PutGroup();
    linkedAt_[linked_++] = words_;
    Word(OpHeader(kind, std::uint32_t(pair)));
  }

  bool GuardedRunTouches(std::uint32_t width, std::uint32_t at) const {
    for (int i = 0; i < guardedCount_; ++i) {
      if (SharesAByte(at, width, guarded_[i].tested, 2) || SharesAByte(at, width, guarded_[i].offset, 2)) return true;
    }
    return false;
  }

  void PutGuardedRun() {
    if (guardedCount_ == 0) return;
    Word(OpHeader(OpKind::GuardedStores16, std::uint32_t(guardedCount_)));
    for (int i = 0; i < guardedCount_; ++i) {
      for (std::uint32_t word : {guarded_[i].tested, guarded_[i].compared, guarded_[i].offset, guarded_[i].value}) {
        Word(word);
      }
    }
    guardedCount_ = 0;
  }

  // The guarded writes go down before the pending writes, which they came after, and which none of
  // them touches.
  void PutGroup() {
    PutGuardedRun();
    group_.Drain([this](std::uint32_t width, const PendingStore* stores, int count) {
      Word(OpHeader(StoreKind(width, count), count == 1 ? 0 : std::uint32_t(count)));
      for (int i = 0; i < count; ++i) {
        Word(stores[i].offset);
        Word(stores[i].value);
      }
    });
  }

  void PutStore(const DecodedCode& code) {
    std::uint32_t at = 0;
    if (!MapRamOffset(code.offset, code.width, at)) return;
    if (group_.Overlaps(code.width, at)) PutGroup();
    group_.Add(code.width, PendingStore{at, code.value});
  }

  void PutAdd(const DecodedCode& code) { PutAt(code, OfWidth(code.width, OpKind::Add8, OpKind::Add16, OpKind::Add32)); }

  // A read-modify-write of `value` at the code's target; one whose target is refused does nothing.
  // It neither reads RAM elsewhere nor jumps, so the pending writes and guarded writes that do not
  // touch its target stay pending past it.
  void PutAt(const DecodedCode& code, OpKind kind) {
    std::uint32_t at = 0;
    if (!MapRamOffset(code.offset, code.width, at)) return;
    if (GuardedRunTouches(code.width, at)) PutGuardedRun();
    if (group_.Touches(code.width, at)) PutGroup();
    Word(OpHeader(kind, 0));
    Word(at);
    Word(code.value);
  }

  void PutMatch(const DecodedCode& code, OpKind kind) {
    std::uint32_t at = 0;
    if (!MapRamOffset(code.offset, code.width, at)) return;
    compiled_.matches[compiled_.matchCount] = CompiledMatch{at, code.width, code.expected, code.value};
    Add(kind, std::uint32_t(compiled_.matchCount++));
  }

  void PutClamp(const DecodedCode& code) {
    std::uint32_t at = 0;
    if (!MapRamOffset(code.offset, code.width, at)) return;
    compiled_.clamps[clamps_] = CompiledClamp{at, code.width, code.clamp};
    Add(OpKind::Clamp, std::uint32_t(clamps_++));
  }

  void PutRegisterStep(const DecodedCode& code, OpKind kind) {
    compiled_.registerSteps[registerSteps_] = code.registerStep;
    if (kind == OpKind::RegisterTest) {
      AddLinked(kind, code.failPair);
      Word(std::uint32_t(registerSteps_++));
    } else {
      Add(kind, std::uint32_t(registerSteps_++));
    }
  }

  // A delay that would go on at the next pair anyway holds nothing.
  void PutDelay(const DecodedCode& code, int at) {
    if (code.failPair == at + 1) return;
    delayed_ = true;
    AddLinked(OpKind::Delay, code.failPair);
    Word(code.value);
  }

  // A test that would go on at the next pair anyway changes nothing; one whose read is refused
  // never holds.
  void PutTest(const DecodedCode& code, int at) {
    if (code.failPair == at + 1) return;
    std::uint32_t mapped = 0;
    if (!MapRamOffset(code.offset, code.width, mapped)) return PutJump(code.failPair);
    AddLinked(TestOpKind(code.width, code.comparison), code.failPair);
    Word(mapped);
    Word(code.value);
  }

  void PutSerial(const SerialRun& run) {
    if (run.width == SerialWidth::None || run.count == 0) return;
    Add(OpKind::Serial, 0);
    for (std::uint32_t word : {std::uint32_t(run.width), run.offset, run.step, run.count, run.start, run.increment}) {
      Word(word);
    }
  }

  void PutCopy(const DecodedCode& code) {
    if (code.length == 0) return;
    const bool inside = CopyStaysInside(code.offset, code.length) && CopyStaysInside(code.destination, code.length);
    Add(inside ? OpKind::CopyInside : OpKind::CopyMapped, code.length);
    Word(inside ? code.offset & (kMainRamBytes - 1) : code.offset);
    Word(inside ? code.destination & (kMainRamBytes - 1) : code.destination);
  }

  // A 16-bit write made where a 16-bit value equals another.
  struct GuardedStore {
    std::uint32_t tested;  // mapped, as the offset is
    std::uint32_t compared;
    std::uint32_t offset;
    std::uint32_t value;
  };

  CompiledCodes& compiled_;
  StoreGroup group_;
  GuardedStore guarded_[kPairCount / 2];
  int guardedCount_ = 0;
  int words_ = 0;
  // The operations that link to a pair: each pair gives at most a test and a jump.
  int linkedAt_[2 * kPairCount];
  int linked_ = 0;
  int clamps_ = 0;
  int registerSteps_ = 0;
  bool delayed_ = false;
};


}  // namespace

void CompileCodeBlock(EngineKind engine, const std::uint8_t* codeBlock, CompiledCodes& compiled) {
  compiled.words[0] = OpHeader(OpKind::End, 0);
  compiled.matchCount = 0;
  compiled.extended = engine == EngineKind::Extended;
  compiled.state.Restart();
  if (codeBlock == nullptr) return;
  const CodeDecoder decode = DecoderOf(engine);
  const int end = ListEnd(codeBlock);
  CodeStarts found;
  FindCodeStarts(decode, codeBlock, end, found);

  ListBuilder list(compiled);
  int labels[kPairCount + 1] = {};
  int guardedLanding = -1;
  for (int at = 0; at < end; ++at) {
    if (!found.starts[at]) continue;
    if (at == guardedLanding) labels[at] = list.GuardedLanding();
    else if (found.landings[at] > 0) labels[at] = list.Landing();
    const DecodedCode& code = found.codes[at];
    if (GuardsOneStore(found, at, end) && list.PutGuardedStore(code, found.codes[at + 1])) {
      guardedLanding = at + 2;
      ++at;
      continue;
    }
    list.Put(code, at);
    if (code.pairs == 2 && at + 1 < end && found.starts[at + 1]) list.PutJump(at + 2);
  }
  labels[end] = end == guardedLanding ? list.GuardedLanding() : list.Landing();
  list.PutCountRunIfDelayed();
  list.Finish(labels);
}

}  // namespace brisvane
