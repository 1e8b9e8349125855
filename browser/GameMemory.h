#pragma once
// Vantrel's read-only way into the running game's main RAM, in the emulator's process named by
// the plugin's "LiveRam" record. Vantrel never writes that memory: codes reach the game only
// through "Send" and the plugin.
#include <cstdint>
#include <vector>

#include "LiveRam.h"

namespace brisvane {

enum class GameMemoryRead {
  Read,
  GameGone,    // no such process, one that has ended, or another program under a reused id
  Unreadable,  // the process is there but refused the read, or the base is not 2 MiB of memory
  NotAllMemory,  // part of the range is not committed, readable memory: reserved, no-access, guard
};

// Reads `into.size()` bytes at the record's RAM base; unless Read, what `into` holds is no
// snapshot of anything.
GameMemoryRead ReadGameMemory(const LiveRam& live, std::vector<std::uint8_t>& into);

}  // namespace brisvane
