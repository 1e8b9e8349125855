#pragma once
// A window as the screen shows it, frame and caption included, saved as a 24-bit BMP file.
#include <string>

#include "Win32.h"

bool SaveWindowPicture(HWND window, const std::string& bmpPath);
