#pragma once
// The library's own windows must be gone before its code is unmapped. Linux has none.
namespace brisvane {

// Only on the thread that made them: another thread cannot destroy them.
void DestroyPluginDialogs();

}  // namespace brisvane
