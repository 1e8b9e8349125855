// The picture of Vantrel for the documentation: the program beside its database, a game picked
// and its codes assembled, taken from the screen as the player sees the window's client area.
//   VantrelShot <path of Vantrel.exe> <picture.png> [game]
#include <cstdio>
#include <string>
#include <thread>

#include "PngFile.h"
#include "VantrelRemote.h"

namespace {

using namespace vantrel_remote;

constexpr char kDefaultGame[] = "Brisvane Demo Game";
constexpr int kSettleMs = 300;

bool Capture(HWND window, screenshots::RgbImage& image) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  image.width = client.right;
  image.height = client.bottom;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const bool copied = bitmap && SelectObject(memory, bitmap) &&
                      BitBlt(memory, 0, 0, image.width, image.height, screen, origin.x, origin.y, SRCCOPY);
  if (copied) {
    const auto* bgrx = static_cast<const std::uint8_t*>(bits);
    image.pixels.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
    for (std::size_t i = 0; i < std::size_t(image.width) * std::size_t(image.height); ++i) {
      image.pixels[3 * i] = bgrx[4 * i + 2];
      image.pixels[3 * i + 1] = bgrx[4 * i + 1];
      image.pixels[3 * i + 2] = bgrx[4 * i];
    }
  }
  DeleteDC(memory);
  if (bitmap) DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
  return copied;
}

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
  if (!Capture(remote.window, image)) return Fail(remote, "the screen could not be read");
  if (!screenshots::WritePng(argv[2], image)) return Fail(remote, "the picture could not be written");
  Press(Control(remote, "ButtonQuit"));
  WaitForExit(remote);
  Release(remote);
  std::printf("%s: Vantrel, %dx%d\n", argv[2], image.width, image.height);
  return 0;
}
