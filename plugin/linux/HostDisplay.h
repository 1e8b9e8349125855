#pragma once
// The X display a Linux host expects back from GPUopen. A host hands that display on to its
// input plugins and its screen-saver call, which fail or crash on none; so when no wrapped
// plugin opens one, this library does.
namespace brisvane {

// The display named by $DISPLAY as the X library's handle, opened at the first call; 0 when there
// is no X library or no display. It is never closed: the host keeps using the handle it was
// given, even after it has unloaded this library.
unsigned long FallbackDisplay();

}  // namespace brisvane
