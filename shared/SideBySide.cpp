#include "shared/SideBySide.h"

#include <exception>
#include <thread>
#include <vector>

namespace brisvane {

void RunSideBySide(std::size_t pieces, const std::function<void(std::size_t piece)>& work) {
  std::vector<std::thread> threads;
  std::vector<std::size_t> here;
  try {
    threads.reserve(pieces);
    here.reserve(pieces);
  } catch (const std::bad_alloc&) {
    for (std::size_t piece = 0; piece < pieces; ++piece) work(piece);
    return;
  }
  // Nothing below allocates but the threads themselves, so every thread started is joined.
  here.push_back(0);
  for (std::size_t piece = 1; piece < pieces; ++piece) {
    try {
      threads.emplace_back(work, piece);
    } catch (const std::exception&) {
      here.push_back(piece);
    }
  }
  for (std::size_t piece : here) work(piece);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace brisvane
