#pragma once
// The read of one whole file into a buffer that is kept from file to file, so a collection of
// thousands of files costs one allocation, not one per file. Its size is what the reads give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "builder/FileTree.h"

namespace brisvane {

class WholeRead {
 public:
  // readSome(buffer, room) reads up to room bytes and returns how many, 0 at the end of the
  // file and a negative count for a failed read.
  template <typename ReadSome>
  ReadOutcome Read(std::size_t limit, std::string_view& bytes, ReadSome readSome) {
    return Read(limit, kSizeUnknown, bytes, readSome);
  }

  // The same for a file whose size the system gave as it was opened: a read that stops short of
  // its room with that many bytes in is the end, and no further read is asked to say so. A file
  // that grew since fills the room and is read on; a read that stops short before, as a network
  // share's may, is read on to the read that says the end.
  template <typename ReadSome>
  ReadOutcome Read(std::size_t limit, std::uint64_t sizeAtOpen, std::string_view& bytes, ReadSome readSome) {
    // One byte beyond the limit tells a file over it.
    std::size_t got = 0;
    for (;;) {
      if (got == capacity_) {
        if (capacity_ > limit) return ReadOutcome::kOverSizeLimit;
        Grow(limit + 1);
      }
      const std::size_t room = capacity_ - got;
      const std::ptrdiff_t count = readSome(buffer_.get() + got, room);
      if (count < 0) return ReadOutcome::kUnreadable;
      if (count == 0) break;
      got += std::size_t(count);
      if (std::size_t(count) < room && got == sizeAtOpen) break;
    }
    if (got > limit) return ReadOutcome::kOverSizeLimit;
    bytes = std::string_view(buffer_.get(), got);
    return ReadOutcome::kRead;
  }

 private:
  void Grow(std::size_t most) {
    const std::size_t grown = std::min(most, capacity_ == 0 ? kFirstCapacity : 2 * capacity_);
    std::unique_ptr<char[]> bigger(new char[grown]);
    if (capacity_ > 0) std::memcpy(bigger.get(), buffer_.get(), capacity_);
    buffer_ = std::move(bigger);
    capacity_ = grown;
  }

  static constexpr std::uint64_t kSizeUnknown = UINT64_MAX;
  // Most cheat files fit at once; the buffer grows towards the limit only for larger ones.
  static constexpr std::size_t kFirstCapacity = 256 * 1024;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
};

}  // namespace brisvane
