#include "PcsxrRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace pcsxr {
namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::vector<FrameLine> FrameLines(const std::string& output) {
  std::vector<FrameLine> frames;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    FrameLine f{};
    if (std::sscanf(line.c_str(), " * game frame %d lives %d timer %d", &f.frame, &f.lives, &f.timer) == 3)
      frames.push_back(f);
  }
  return frames;
}

RunResult RunGame(const RunOptions& options) {
  std::string command = Quoted(BRISVANE_PCSXR_RUNNER) + " --gpu " + Quoted(options.gpuPlugin) + " --closer " +
                        Quoted(BRISVANE_PCSXR_CLOSER) + " --seconds " +
                        std::to_string(options.seconds);
  if (options.frames > 0) command += " --frames " + std::to_string(options.frames);
  if (!options.wrappedPlugin.empty()) command += " --wrapped " + Quoted(options.wrappedPlugin);
  command += " " + Quoted(BRISVANE_PCSXR_GAME) + " --";
  for (const std::string& variable : options.environment) command += " " + Quoted(variable);
  command += " 2>&1";

  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.frames = FrameLines(result.output);
  return result;
}

}  // namespace pcsxr
