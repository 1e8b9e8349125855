#pragma once
// Whether an address range is mapped and writable, read from the text of /proc/self/maps.
// Platform-free, so the rule runs under the sanitizers and the fuzzer on any text.
#include <cstdint>
#include <string_view>

namespace brisvane {

// True when [begin, end) is covered, without a gap, by mappings whose permissions allow reading
// and writing. The lines come in address order, as the kernel writes them; a line that does not
// parse ends the search (false unless the range was already covered).
bool IsMappedWritable(std::string_view maps, std::uint64_t begin, std::uint64_t end);

}  // namespace brisvane
