#include "shared/SideBySide.h"

#include <exception>
#include <thread>
#include <vector>

namespace brisvane {

void RunSideBySide(std::size_t parts, const std::function<void(std::size_t part)>& work) {
  std::vector<std::thread> threads;
  std::vector<std::size_t> here;
  try {
    threads.reserve(parts);
    here.reserve(parts);
  } catch (const std::bad_alloc&) {
    for (std::size_t part = 0; part < parts; ++part) work(part);
    return;
  }
  // Nothing below allocates but the threads themselves, so every thread started is joined.
  here.push_back(0);
  for (std::size_t part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(work, part);
    } catch (const std::exception&) {
      here.push_back(part);
    }
  }
  for (std::size_t part : here) work(part);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace brisvane
