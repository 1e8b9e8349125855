// A collection of the size a player brings: 2,000 cheat files, a third of each kind, 22,000 cheats
// in all, written to a temp folder at start. The whole command (list, read, convert, sort, write)
// must take under a second; it is shown beside a plain read of the same files, and the ratio of
// the two is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CodeListBuild.h"
#include "CodeListCommand.h"

namespace {

namespace fs = std::filesystem;
using namespace brisvane;

constexpr int kFiles = 2000;
constexpr int kCheatsPerFile = 11;
constexpr int kPairsPerCheat = 3;
constexpr std::size_t kTotalCheats = std::size_t(kFiles) * kCheatsPerFile;

std::string Pair(int file, int cheat, int pair, const char* between) {
  char text[32];
  std::snprintf(text, sizeof text, "80%06X%s%04X", (file * 256 + cheat * 8 + pair) & 0x1FFFFF, between,
                (cheat * 37 + pair) & 0xFFFF);
  return text;
}

std::string LibretroFile(int file) {
  std::string text = "cheats = " + std::to_string(kCheatsPerFile) + "\r\n\r\n";
  for (int cheat = 0; cheat < kCheatsPerFile; ++cheat) {
    const std::string k = "cheat" + std::to_string(cheat);
    text += k + "_desc = \"Cheat number " + std::to_string(cheat) + " of game " + std::to_string(file) + "\"\r\n";
    text += k + "_code = \"";
    for (int pair = 0; pair < kPairsPerCheat; ++pair) text += (pair ? "+" : "") + Pair(file, cheat, pair, "+");
    text += "\"\r\n" + k + "_enable = " + (cheat % 4 == 0 ? "true" : "false") + "\r\n\r\n";
  }
  return text;
}

std::string PcsxReloadedFile(int file) {
  std::string text;
  for (int cheat = 0; cheat < kCheatsPerFile; ++cheat) {
    text += std::string(cheat % 4 == 0 ? "[*" : "[") + "Cheat number " + std::to_string(cheat) + "]\n";
    for (int pair = 0; pair < kPairsPerCheat; ++pair) text += Pair(file, cheat, pair, " ") + "\n";
  }
  return text;
}

std::string PlainListFile(int file) {
  std::string text = "Codes for game " + std::to_string(file) + "\r\n\r\n";
  for (int cheat = 0; cheat < kCheatsPerFile; ++cheat) {
    text += "Cheat number " + std::to_string(cheat) + "\r\n";
    for (int pair = 0; pair < kPairsPerCheat; ++pair) text += Pair(file, cheat, pair, " ") + "\r\n";
  }
  return text;
}

class GeneratedCollection {
 public:
  GeneratedCollection() {
    folder_ = fs::temp_directory_path() / "codelist-build-bench";
    fs::remove_all(folder_);
    const char* kinds[] = {"libretro", "pcsxr", "lists"};
    for (const char* kind : kinds) fs::create_directories(folder_ / kind);
    for (int file = 0; file < kFiles; ++file) {
      char name[64];
      std::snprintf(name, sizeof name, "Generated Adventure %04d.cht", (file * 7919) % kFiles);
      const int kind = file % 3;
      const fs::path path = folder_ / kinds[kind] / name;
      std::ofstream(path, std::ios::binary)
          << (kind == 0 ? LibretroFile(file) : kind == 1 ? PcsxReloadedFile(file) : PlainListFile(file));
      files_.push_back(path);
      bytes_ += fs::file_size(path);
    }
    output_ = fs::temp_directory_path() / "codelist-build-bench-CODELIST.TXT";
  }
  ~GeneratedCollection() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    fs::remove(output_, ignored);
  }
  const fs::path& Folder() const { return folder_; }
  const fs::path& Output() const { return output_; }
  const std::vector<fs::path>& Files() const { return files_; }
  std::uintmax_t Bytes() const { return bytes_; }

 private:
  fs::path folder_;
  fs::path output_;
  std::vector<fs::path> files_;
  std::uintmax_t bytes_ = 0;
};

const GeneratedCollection& Collection() {
  static const GeneratedCollection collection;
  return collection;
}

// The baseline: list the same folder and read every file whole, nothing else.
void BM_PlainReadOfTheFiles(benchmark::State& state) {
  const GeneratedCollection& collection = Collection();
  for (auto _ : state) {
    std::vector<fs::path> files;
    ListFiles({collection.Folder()}, collection.Output(), files);
    std::size_t total = 0;
    std::string bytes;
    for (const fs::path& path : files) {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      total += bytes.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(collection.Bytes()));
}
BENCHMARK(BM_PlainReadOfTheFiles)->Unit(benchmark::kMillisecond);

void BM_CodeListBuild2000Files22000Cheats(benchmark::State& state) {
  const GeneratedCollection& collection = Collection();
  const std::vector<std::string> arguments = {collection.Folder().string(), "-o", collection.Output().string(),
                                              "--force"};
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    if (RunCodeListBuild(arguments, out, err) != kBuildDone ||
        out.str().find(", " + std::to_string(kTotalCheats) + " cheats\n") == std::string::npos) {
      state.SkipWithError("the build did not give every cheat");
      break;
    }
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(collection.Bytes()));
}
BENCHMARK(BM_CodeListBuild2000Files22000Cheats)->Unit(benchmark::kMillisecond);

// Shows every run as usual and keeps each one's time, so the ratio comes from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) milliseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio() const {
    const auto build = milliseconds_.find("BM_CodeListBuild2000Files22000Cheats");
    const auto read = milliseconds_.find("BM_PlainReadOfTheFiles");
    if (build == milliseconds_.end() || read == milliseconds_.end() || read->second <= 0) return;
    std::printf("codelist-build: %.1f ms for %d files and %zu cheats (target: under 1000 ms), "
                "plain read %.1f ms, ratio %.2f\n",
                build->second, kFiles, kTotalCheats, read->second, build->second / read->second);
  }

 private:
  std::map<std::string, double> milliseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
