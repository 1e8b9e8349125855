// The picture of Vantrel for the documentation: the program beside its database, a game picked
// and its codes assembled, taken from the screen as the player sees the window's client area.
//   VantrelShot <path of Vantrel.exe> <picture.png> [game]
#include <cstdio>
#include <string>
#include <thread>

#include "PngFile.h"
#include "ScreenCapture.h"
#include "VantrelRemote.h"

namespace {

using namespace vantrel_remote;

constexpr char kDefaultGame[] = "Brisvane Demo Game";
constexpr int kSettleMs = 300;

int Fail(Remote& remote, const char* what) {
  std::fprintf(stderr, "VantrelShot: %s\n", what);
  Release(remote);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: VantrelShot <Vantrel.exe> <picture.png> [game]\n");
    return 2;
  }
  const std::string game = argc >= 4 ? argv[3] : kDefaultGame;
  Remote remote;
  if (!Start(argv[1], {}, remote)) return Fail(remote, "Vantrel did not start");
  if (!Pick(Control(remote, "ListBoxCep"), game)) return Fail(remote, "the game is not in the list");
  const HWND memo = Control(remote, "Memo");
  if (!WaitUntil([memo] { return !TextOf(memo).empty(); })) return Fail(remote, "the codes were never assembled");
  SetForegroundWindow(remote.window);
  RedrawWindow(remote.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
  screenshots::RgbImage image;
  if (!screenshots::CaptureClientArea(remote.window, image)) return Fail(remote, "the screen could not be read");
  if (!screenshots::WritePng(argv[2], image)) return Fail(remote, "the picture could not be written");
  Press(Control(remote, "ButtonQuit"));
  WaitForExit(remote);
  Release(remote);
  std::printf("%s: Vantrel, %dx%d\n", argv[2], image.width, image.height);
  return 0;
}
