#pragma once

namespace brisvane {
// The name this library reports; a plugin that reports it is never listed or bound as wrapped.
constexpr const char* kProductName = "Brisvane";
constexpr unsigned kLibraryType = 2;          // GPU: what this library is, and what it wraps
constexpr unsigned kLibraryVersion = 590080;  // 0x00090100: version 9, revision 1, build 0
}  // namespace brisvane
