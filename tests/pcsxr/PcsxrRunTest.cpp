// The video plugin in a real emulator: PCSX-Reloaded plays our PlayStation program, and what the
// program itself prints shows whether the codes changed its RAM.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "PcsxrRun.h"
#include "game/GameLayout.h"

namespace {

using pcsxr::FrameLine;

constexpr const char* kPackagedVideoPlugin = "/usr/lib/x86_64-linux-gnu/psemu/libpeopsxgl.so";
constexpr const char* kBrisvane = BRISVANE_LINUX_PLUGIN;
constexpr const char* kInfiniteLives = "800F0000 0009\n";
// Enough frames for both the lives and the timer to run out without codes, with some to spare.
constexpr int kFramesForLives = kStartLives * kFramesPerLife;
constexpr int kFramesForTimer = (kStartTimer + kTimerStep - 1) / kTimerStep;
constexpr int kFramesForAVerdict = (kFramesForLives > kFramesForTimer ? kFramesForLives : kFramesForTimer) + 20;
// A busy machine may take this long to play them; an idle one stops as soon as they are printed.
constexpr int kRunBoundSeconds = 40;

enum class Expect { RunsDown, LivesHold, VideoDoesNotOpen };

struct Case {
  const char* name;
  const char* gpuPlugin;
  const char* settings;  // brisvane.cfg, or nullptr for none
  const char* codes;     // codes.txt, or nullptr for none
  Expect expect;
  const char* said = nullptr;  // the start of a line the run must print
};

const Case kCases[] = {
    // The harness itself, with no plugin of ours in between.
    {"PackagedVideoPlugin", kPackagedVideoPlugin, nullptr, nullptr, Expect::RunsDown},
    {"NoCodes", kBrisvane, "LibName = libpeopsxgl.so\n", nullptr, Expect::RunsDown},
    {"InfiniteLivesStandard", kBrisvane, "LibName = libpeopsxgl.so\nEngine = 0\n", kInfiniteLives, Expect::LivesHold},
    {"InfiniteLivesParCompatible", kBrisvane, "LibName = libpeopsxgl.so\nEngine = 1\n", kInfiniteLives,
     Expect::LivesHold},
    {"LaceTriggerSkip2", kBrisvane, "LibName = libpeopsxgl.so\nTrigger = 1\nSkip = 2\n", kInfiniteLives,
     Expect::LivesHold},
    // No video plugin to wrap: the emulator says the video did not open, and the line what to fix.
    {"MissingLibName", kBrisvane, "LibName = libnosuchvideo.so\n", nullptr, Expect::VideoDoesNotOpen,
     "brisvane.cfg: LibName libnosuchvideo.so not found (no file "},
};

// The settings folder of one run, removed with it.
class SettingsFolder {
 public:
  SettingsFolder(const char* settings, const char* codes) {
    char pattern[] = "/tmp/brisvane-pcsxr-XXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
    if (settings) std::ofstream(path_ + "/brisvane.cfg") << settings;
    if (codes) std::ofstream(path_ + "/codes.txt") << codes;
  }
  ~SettingsFolder() {
    unlink((path_ + "/brisvane.cfg").c_str());
    unlink((path_ + "/codes.txt").c_str());
    rmdir(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class PcsxrRun : public testing::TestWithParam<Case> {};

TEST_P(PcsxrRun, PlaysTheGame) {
  const Case& c = GetParam();
  const SettingsFolder folder(c.settings, c.codes);
  ASSERT_FALSE(folder.Path().empty());
  pcsxr::RunOptions options;
  options.gpuPlugin = c.gpuPlugin;
  // Ours wraps the packaged plugin, put beside it as a player does.
  if (std::string(c.gpuPlugin) == kBrisvane) options.wrappedPlugin = kPackagedVideoPlugin;
  options.environment = {"BRISVANE_CONFIG_DIR=" + folder.Path()};
  options.frames = kFramesForAVerdict;
  options.seconds = kRunBoundSeconds;
  const pcsxr::RunResult run = pcsxr::RunGame(options);
  if (c.expect == Expect::VideoDoesNotOpen) {
    // The emulator's own way out when a plugin does not open: its message, then exit status 1
    // before any frame. A crash, a kill or a run stopped at the bound is none of these.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("\nError opening GPU plugin!\n"), std::string::npos) << run.output;
    const std::size_t start = run.output.find(std::string("\n") + c.said);
    ASSERT_NE(start, std::string::npos) << run.output;
    const std::string line = run.output.substr(start + 1, run.output.find('\n', start + 1) - start - 1);
    const std::string mend = "; fix LibName in " + folder.Path() + "/brisvane.cfg";
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), mend.size())), mend) << line;
    EXPECT_TRUE(run.frames.empty()) << run.output;
    return;
  }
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
    case Expect::VideoDoesNotOpen:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PcsxrRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
