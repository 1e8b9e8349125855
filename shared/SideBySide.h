#pragma once
// Work in parts side by side: part 0 on the calling thread, each other part on a thread of its
// own, all joined before this returns. A part whose thread cannot be started (no thread or no
// memory for one) runs on the calling thread after part 0, so every part runs once whatever the
// system allows. Parts must not throw: each keeps its own outcome.
#include <cstddef>
#include <functional>

namespace brisvane {

void RunSideBySide(std::size_t parts, const std::function<void(std::size_t part)>& work);

}  // namespace brisvane
