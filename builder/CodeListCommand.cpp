#include "CodeListCommand.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "CodeListBuild.h"

namespace brisvane {
namespace fs = std::filesystem;

namespace {

constexpr char kUsage[] =
    "usage: codelist-build FOLDER... -o CODELIST.TXT [--force]\n"
    "Reads the libretro .cht files, PCSX-Reloaded .cht files and plain code lists in the folders\n"
    "and their subfolders, and writes one code database for Vantrel, games sorted by title.\n"
    "  -o FILE   the database to write\n"
    "  --force   replace FILE when it exists already\n";

struct Request {
  std::vector<fs::path> folders;
  fs::path output;
  bool force = false;
  bool help = false;
};

bool ParseArguments(const std::vector<std::string>& arguments, Request& request) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-o") {
      if (i + 1 == arguments.size() || !request.output.empty()) return false;
      request.output = arguments[++i];
    } else if (argument == "--force") {
      request.force = true;
    } else if (argument == "--help" || argument == "-h") {
      request.help = true;
    } else if (!argument.empty() && argument[0] == '-') {
      return false;
    } else {
      request.folders.emplace_back(argument);
    }
  }
  return request.help || (!request.folders.empty() && !request.output.empty());
}

// Names as the console shows them; a name the console's code page cannot hold comes as UTF-8.
std::string Shown(const fs::path& path) {
  try {
    return path.string();
  } catch (...) {
    return path.u8string();
  }
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Written beside the output and renamed over it: a failed write leaves the old database whole.
bool WriteWhole(const fs::path& output, const std::string& text) {
  fs::path partial = output;
  partial += ".part";
  {
    std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
    stream.write(text.data(), std::streamsize(text.size()));
    stream.close();
    if (!stream) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(partial, output, error);
  if (error) {
    fs::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace

int RunCodeListBuild(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Request request;
  if (!ParseArguments(arguments, request)) {
    err << kUsage;
    return kBuildUsage;
  }
  if (request.help) {
    out << kUsage;
    return kBuildDone;
  }
  if (Exists(request.output) && !request.force) {
    err << "codelist-build: " << Shown(request.output) << " exists; add --force to replace it\n";
    return kBuildFailed;
  }
  std::vector<fs::path> files;
  if (!ListFiles(request.folders, request.output, files)) {
    err << "codelist-build: cannot read the folders given\n";
    return kBuildFailed;
  }
  const CodeList list = ReadCodeList(files);
  if (!WriteWhole(request.output, CodeListText(list))) {
    err << "codelist-build: cannot write " << Shown(request.output) << "\n";
    return kBuildFailed;
  }
  out << "wrote " << Shown(request.output) << ": " << list.files << " files, " << list.games.size()
      << " games, " << list.cheats << " cheats\n";
  out << "passed over " << list.passedOver.size() << " files\n";
  for (const PassedOverFile& file : list.passedOver) {
    out << "  " << Shown(file.path) << ": " << ReasonText(file.reason) << "\n";
  }
  return kBuildDone;
}

}  // namespace brisvane
