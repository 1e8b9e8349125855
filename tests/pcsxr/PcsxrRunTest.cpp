// The video plugin in a real emulator: PCSX-Reloaded plays our PlayStation program, and what the
// program itself prints shows whether the codes changed its RAM.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PcsxrRun.h"
#include "game/GameLayout.h"

namespace {

using pcsxr::FrameLine;

constexpr const char* kPackagedVideoPlugin = "/usr/lib/x86_64-linux-gnu/psemu/libpeopsxgl.so";
// Enough frames for lives to run out twice over without codes.
constexpr int kFramesForAVerdict = kStartLives * kFramesPerLife + 20;

enum class Expect { RunsDown, LivesHold };

struct Case {
  const char* name;
  const char* gpuPlugin;
  Expect expect;
};

const Case kCases[] = {
    // The harness itself, with no plugin of ours in between.
    {"PackagedVideoPlugin", kPackagedVideoPlugin, Expect::RunsDown},
};

class PcsxrRun : public testing::TestWithParam<Case> {};

TEST_P(PcsxrRun, PlaysTheGame) {
  const Case& c = GetParam();
  pcsxr::RunOptions options;
  options.gpuPlugin = c.gpuPlugin;
  const pcsxr::RunResult run = pcsxr::RunGame(options);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_GE(int(run.frames.size()), kFramesForAVerdict) << "the game did not run long enough\n" << run.output;

  const auto fewest = std::min_element(run.frames.begin(), run.frames.end(),
                                       [](const FrameLine& a, const FrameLine& b) { return a.lives < b.lives; });
  switch (c.expect) {
    case Expect::RunsDown:
      EXPECT_EQ(fewest->lives, 0) << "no life was lost";
      EXPECT_EQ(run.frames.back().timer, 0);
      break;
    case Expect::LivesHold:
      EXPECT_GE(fewest->lives, kStartLives - 1) << "lives ran down at frame " << fewest->frame;
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PcsxrRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
