#pragma once
// The command line of codelist-build:
//   codelist-build FOLDER... -o CODELIST.TXT [--force]
// It never replaces an existing output unless told to with --force, and it writes the output
// whole or not at all.
#include <ostream>
#include <string>
#include <vector>

namespace brisvane {

inline constexpr int kBuildDone = 0;
inline constexpr int kBuildFailed = 1;  // a folder could not be read, or the output not written
inline constexpr int kBuildUsage = 2;   // the command line asks for nothing it can do

int RunCodeListBuild(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace brisvane
