#pragma once
// The peers' way of searching RAM, written by us as the baseline of the search benchmark: the
// first step tests every aligned address and appends those that pass to a list of addresses, and
// each later step walks that list, keeping the addresses that pass. One value at a time, a branch
// on each, as the emulators' own cheat searches do.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "LittleEndian.h"

namespace brisvane::bench {

template <typename Word, typename Test>
__attribute__((noinline)) std::size_t PeerStyleFirstStep(const std::uint8_t* previous, const std::uint8_t* current,
                                                         std::uint32_t ramBytes, std::uint32_t* kept, Test test) {
  using Bits = std::make_unsigned_t<Word>;
  std::size_t count = 0;
  for (std::uint32_t at = 0; at < ramBytes; at += sizeof(Word)) {
    const Word was = Word(LoadLittleEndian<Bits>(previous + at));
    const Word is = Word(LoadLittleEndian<Bits>(current + at));
    if (test(was, is)) kept[count++] = at;
  }
  return count;
}

template <typename Word, typename Test>
__attribute__((noinline)) std::size_t PeerStyleLaterStep(const std::uint8_t* previous, const std::uint8_t* current,
                                                         const std::vector<std::uint32_t>& candidates,
                                                         std::uint32_t* kept, Test test) {
  using Bits = std::make_unsigned_t<Word>;
  std::size_t count = 0;
  for (const std::uint32_t at : candidates) {
    const Word was = Word(LoadLittleEndian<Bits>(previous + at));
    const Word is = Word(LoadLittleEndian<Bits>(current + at));
    if (test(was, is)) kept[count++] = at;
  }
  return count;
}

}  // namespace brisvane::bench
