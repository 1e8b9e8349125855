#pragma once
// Work in pieces side by side: the first on the calling thread, each other one on a thread of its
// own, all joined before this returns. A piece whose thread cannot be started (no thread or no
// memory for one) runs on the calling thread after the first, so every piece runs once whatever
// the system allows. Pieces must not throw: each keeps its own outcome.
#include <cstddef>
#include <functional>

namespace brisvane {

void RunSideBySide(std::size_t pieces, const std::function<void(std::size_t piece)>& work);

}  // namespace brisvane
