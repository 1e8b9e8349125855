#pragma once
// Each comparison of the search once, as a rule over (was, is, value, second) written with the
// operations of SearchLanes.h, so that single values and every kernel's lanes apply the same rule.
// The kernels (SearchKernels.h) and the listed steps of RamSearch.cpp all take their rule here.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "browser/RamSearch.h"
#include "browser/SearchLanes.h"

// Where a kernel's file builds these rules for a wider processor than every one, it names another
// namespace, so that no function built for it stands in for one of the same name built for all.
#if !defined(BRISVANE_SEARCH_RULES_BUILT_FOR)
#define BRISVANE_SEARCH_RULES_BUILT_FOR built_for_every_processor
#endif

namespace brisvane::search_rules {
inline namespace BRISVANE_SEARCH_RULES_BUILT_FOR {

using search_lanes::And;
using search_lanes::Eq;
using search_lanes::Greater;
using search_lanes::Minus;
using search_lanes::Not;
using search_lanes::Or;

// Hands the comparison's rule to `apply`.
template <typename Apply>
void WithRule(Comparison comparison, Apply apply) {
  switch (comparison) {
    case Comparison::Equal: return apply([](auto, auto is, auto value, auto) { return Eq(is, value); });
    case Comparison::NotEqual: return apply([](auto, auto is, auto value, auto) { return Not(Eq(is, value)); });
    case Comparison::Less: return apply([](auto, auto is, auto value, auto) { return Greater(value, is); });
    case Comparison::Greater: return apply([](auto, auto is, auto value, auto) { return Greater(is, value); });
    case Comparison::LessOrEqual:
      return apply([](auto, auto is, auto value, auto) { return Not(Greater(is, value)); });
    case Comparison::GreaterOrEqual:
      return apply([](auto, auto is, auto value, auto) { return Not(Greater(value, is)); });
    // The two ends come ordered (Operands), both included.
    case Comparison::Between:
      return apply([](auto, auto is, auto low, auto high) { return And(Not(Greater(low, is)), Not(Greater(is, high))); });
    case Comparison::Changed: return apply([](auto was, auto is, auto, auto) { return Not(Eq(is, was)); });
    case Comparison::Unchanged: return apply([](auto was, auto is, auto, auto) { return Eq(is, was); });
    case Comparison::Increased: return apply([](auto was, auto is, auto, auto) { return Greater(is, was); });
    case Comparison::Decreased: return apply([](auto was, auto is, auto, auto) { return Greater(was, is); });
    // Steps wrap around as the game's own arithmetic does, whatever the signedness.
    case Comparison::IncreasedBy:
      return apply([](auto was, auto is, auto by, auto) { return Eq(Minus(is, was), by); });
    case Comparison::DecreasedBy:
      return apply([](auto was, auto is, auto by, auto) { return Eq(Minus(was, is), by); });
    case Comparison::ChangedBy:
      return apply([](auto was, auto is, auto by, auto) { return Or(Eq(Minus(is, was), by), Eq(Minus(was, is), by)); });
  }
}

// The filter's value and second value as Words; Between's two ends in order, so that a player who
// types the larger one first finds the same values.
template <typename Word>
std::pair<Word, Word> Operands(const SearchFilter& filter) {
  const Word value = Word(filter.value);
  if (filter.comparison != Comparison::Between) return {value, value};
  const Word second = Word(filter.second);
  return second < value ? std::pair{second, value} : std::pair{value, second};
}

// The Word that holds a value of the kind, signed or not, handed to `apply` as a typed zero.
template <typename Apply>
void WithWord(ValueKind kind, Apply apply) {
  switch (kind.size) {
    case ValueSize::Bits8: return kind.isSigned ? apply(std::int8_t()) : apply(std::uint8_t());
    case ValueSize::Bits16: return kind.isSigned ? apply(std::int16_t()) : apply(std::uint16_t());
    case ValueSize::Bits32: return kind.isSigned ? apply(std::int32_t()) : apply(std::uint32_t());
  }
}

// The Word of the kind, the filter's operands as Words and its rule, handed to
// `apply(word, rule, value, second)`: what every pass over candidates starts from.
template <typename Apply>
void WithFilter(ValueKind kind, const SearchFilter& filter, Apply apply) {
  WithWord(kind, [&](auto word) {
    using Word = decltype(word);
    const std::pair<Word, Word> operands = Operands<Word>(filter);
    WithRule(filter.comparison, [&](auto rule) { apply(word, rule, operands.first, operands.second); });
  });
}

// Bit k set when the k-th of the `count` values at `before` and `now` passes the rule, one by one.
template <typename Word, typename Rule>
std::uint32_t PassBitsOneByOne(const std::uint8_t* before, const std::uint8_t* now, std::uint32_t count, Rule rule,
                               Word value, Word second) {
  using Bits = std::make_unsigned_t<Word>;
  std::uint32_t bits = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    const Word was = Word(LoadLittleEndian<Bits>(before + k * sizeof(Word)));
    const Word is = Word(LoadLittleEndian<Bits>(now + k * sizeof(Word)));
    bits |= std::uint32_t(rule(was, is, value, second)) << k;
  }
  return bits;
}

}  // namespace BRISVANE_SEARCH_RULES_BUILT_FOR
}  // namespace brisvane::search_rules
