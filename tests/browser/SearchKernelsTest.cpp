#include "browser/SearchKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/ShapedCheats.h"

namespace brisvane {
namespace {

using testing::ShapedRandom;

// Bytes that sit on every comparison's edges for every size and signedness, among random ones.
std::vector<std::uint8_t> EdgyBytes(std::size_t size, std::uint32_t seed) {
  static constexpr std::uint8_t kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0xFE, 0xFF, 0x12, 0x34};
  ShapedRandom random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& byte : bytes) {
    const std::uint32_t draw = random.Next();
    byte = draw >> 31 ? std::uint8_t(draw >> 8) : kEdges[(draw >> 8) % sizeof kEdges];
  }
  return bytes;
}

struct Operands {
  std::uint32_t value;
  std::uint32_t second;
};
// Values on the edges of each size, in both orders for Between.
constexpr Operands kOperands[] = {
    {0, 0}, {1, 0}, {0x7F, 0x80}, {0x80, 0x7F}, {0xFF, 0}, {0x7FFF, 0x8000}, {0xFFFF, 0x12},
    {0x80000000, 0x7FFFFFFF}, {0xFFFFFFFF, 1}, {0x3412, 0x3412}, {0x80808080, 0x01010101},
};

const SearchKernel kWideKernels[] = {SearchKernel::Sse2, SearchKernel::Avx2};
const ValueKind kKinds[] = {{ValueSize::Bits8, false},  {ValueSize::Bits8, true},  {ValueSize::Bits16, false},
                            {ValueSize::Bits16, true},  {ValueSize::Bits32, false}, {ValueSize::Bits32, true}};

struct Outcome {
  std::vector<std::uint32_t> words;
  std::vector<std::uint32_t> countBefore;
  std::size_t count;
};

Outcome Pass(SearchKernel kernel, ValueKind kind, SearchFilter filter, const std::uint8_t* previous,
             const std::uint8_t* current, const std::vector<std::uint32_t>& in, std::size_t countSoFar) {
  Outcome outcome{std::vector<std::uint32_t>(in.size(), 0xDEADBEEF), std::vector<std::uint32_t>((in.size() + 3) / 4), 0};
  outcome.count = KeepPassingWith(kernel, kind, filter,
                                  {previous, current, in.data(), outcome.words.data(), outcome.countBefore.data(),
                                   in.size()},
                                  countSoFar);
  return outcome;
}

// Every comparison, size and signedness, over snapshots at every alignment, with word counts that
// end on and off a group of four, keeps what the plain kernel keeps, and counts alike.
TEST(SearchKernelsTest, EveryKernelKeepsWhatThePlainOneKeeps) {
  for (const std::size_t words : {1u, 4u, 7u, 12u}) {
    for (const ValueKind kind : kKinds) {
      const std::size_t bytes = words * 32 * std::size_t(kind.size);
      const std::vector<std::uint8_t> before = EdgyBytes(bytes + 32, std::uint32_t(words * 7 + std::size_t(kind.size)));
      std::vector<std::uint8_t> after = before;
      const std::vector<std::uint8_t> changes = EdgyBytes(bytes + 32, 99);
      for (std::size_t k = 0; k < after.size(); k += 3) after[k] = changes[k];
      // Some groups without a candidate, some full, some sparse.
      std::vector<std::uint32_t> in(words);
      ShapedRandom random{std::uint32_t(words)};
      for (std::size_t w = 0; w < words; ++w) in[w] = w % 8 < 4 ? 0 : w % 3 == 0 ? 0xFFFFFFFF : random.Next();
      if (words < 8) in.assign(words, 0xFFFFFFFF);
      for (std::size_t align = 0; align < 32; align += 1 + align / 4) {
        for (int c = 0; c < kComparisonCount; ++c) {
          for (const Operands operands : kOperands) {
            const SearchFilter filter{Comparison(c), operands.value, operands.second};
            const Outcome plain = Pass(SearchKernel::Plain, kind, filter, before.data() + align, after.data() + align, in, 5);
            for (const SearchKernel kernel : kWideKernels) {
              const Outcome wide = Pass(kernel, kind, filter, before.data() + align, after.data() + align, in, 5);
              SCOPED_TRACE(::testing::Message() << "kernel " << int(kernel) << ", " << kComparisonRules[c].label << ' '
                                                << operands.value << '/' << operands.second << ", size "
                                                << int(kind.size) << (kind.isSigned ? " signed" : "") << ", " << words
                                                << " words at +" << align);
              ASSERT_EQ(wide.words, plain.words);
              ASSERT_EQ(wide.countBefore, plain.countBefore);
              ASSERT_EQ(wide.count, plain.count);
            }
          }
        }
      }
    }
  }
}

// The plain kernel against the rule written out for a few values at the ends of the words: the
// first and last value of each, and the counts before each group.
TEST(SearchKernelsTest, ThePlainKernelKeepsTheValuesThatPassAtBothEnds) {
  struct Row {
    const char* what;
    ValueKind kind;
    SearchFilter filter;
    std::uint32_t first, last;  // the values now at the first and the last place of the words
    bool keepsFirst, keepsLast;
  };
  const Row rows[] = {
      {"8-bit equal", {ValueSize::Bits8, false}, {Comparison::Equal, 0xAB}, 0xAB, 0xAB, true, true},
      {"16-bit signed less", {ValueSize::Bits16, true}, {Comparison::Less, 0}, 0x8000, 0x7FFF, true, false},
      {"32-bit unsigned greater", {ValueSize::Bits32, false}, {Comparison::Greater, 0x7FFFFFFF}, 0x80000000, 1, true, false},
      {"16-bit between, ends swapped", {ValueSize::Bits16, false}, {Comparison::Between, 20, 10}, 10, 21, true, false},
      {"8-bit increased by, wrapping", {ValueSize::Bits8, false}, {Comparison::IncreasedBy, 2}, 0x01, 0x00, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::size_t size = std::size_t(row.kind.size), words = 5;
    std::vector<std::uint8_t> before(words * 32 * size, 0xFF), after(words * 32 * size, 0x55);
    const std::size_t lastAt = after.size() - size;
    for (std::size_t i = 0; i < size; ++i) after[lastAt + i] = std::uint8_t(row.last >> (8 * i));
    for (std::size_t i = 0; i < size; ++i) after[i] = std::uint8_t(row.first >> (8 * i));
    const std::vector<std::uint32_t> in(words, 0x80000001);
    const Outcome plain = Pass(SearchKernel::Plain, row.kind, row.filter, before.data(), after.data(), in, 0);
    EXPECT_EQ(plain.words[0] & 1, row.keepsFirst ? 1u : 0u);
    EXPECT_EQ(plain.words[words - 1] >> 31, row.keepsLast ? 1u : 0u);
    EXPECT_EQ(plain.countBefore[0], 0u);
    std::size_t count = 0;
    for (std::size_t w = 0; w < 4; ++w) count += std::size_t(__builtin_popcount(plain.words[w]));
    EXPECT_EQ(plain.countBefore[1], count);
  }
}

}  // namespace
}  // namespace brisvane
