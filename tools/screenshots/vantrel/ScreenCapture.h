#pragma once
// A window's client area as the screen shows it, so the picture holds what a player sees,
// including whatever the window's controls painted last.
#include "PngFile.h"
#include "Win32.h"

namespace screenshots {

// False when the screen could not be read.
bool CaptureClientArea(HWND window, RgbImage& image);

}  // namespace screenshots
