// The read of a whole file into the buffer kept from file to file: where it ends, with and
// without the size the file had when it was opened.
#include "builder/WholeRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace brisvane {
namespace {

constexpr std::uint64_t kNoSize = UINT64_MAX;

TEST(WholeRead, EndsAtTheEmptyReadOrOnceTheSizeAtOpenIsIn) {
  const struct Row {
    const char* what;
    std::string file;          // what the reads give
    std::size_t mostPerRead;   // a read gives at most this much, as a network share may
    std::uint64_t sizeAtOpen;  // kNoSize: not known
    std::size_t limit;
    ReadOutcome outcome;
    int reads;  // reads asked for, the empty one included
  } rows[] = {
      {"size not known: read on to the empty read", "80010000 0009\n", 1024, kNoSize, 64, ReadOutcome::kRead, 2},
      {"the size at open in at once: no further read", "80010000 0009\n", 1024, 14, 64, ReadOutcome::kRead, 1},
      {"reads short of the size read on", "80010000 0009\n", 4, 14, 64, ReadOutcome::kRead, 4},
      {"a file grown since its open is read whole", "80010000 0009\n", 1024, 5, 64, ReadOutcome::kRead, 2},
      {"a file shrunk since its open ends at its empty read", "8001\n", 1024, 14, 64, ReadOutcome::kRead, 2},
      {"an empty file", "", 1024, 0, 64, ReadOutcome::kRead, 1},
      {"a byte over the limit", "80010000 0009\n", 1024, 14, 13, ReadOutcome::kOverSizeLimit, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WholeRead read;
    std::size_t at = 0;
    int reads = 0;
    std::string_view bytes;
    const ReadOutcome outcome = read.Read(row.limit, row.sizeAtOpen, bytes, [&](char* buffer, std::size_t room) {
      ++reads;
      const std::size_t count = std::min({room, row.mostPerRead, row.file.size() - at});
      std::memcpy(buffer, row.file.data() + at, count);
      at += count;
      return std::ptrdiff_t(count);
    });
    EXPECT_EQ(outcome, row.outcome);
    EXPECT_EQ(reads, row.reads);
    if (outcome == ReadOutcome::kRead) {
      EXPECT_EQ(bytes, row.file);
    }
  }
}

}  // namespace
}  // namespace brisvane
