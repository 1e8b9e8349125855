// A code database of real size: about 50 MB, 20,000 games, written to a temp file at start.
// Indexing it is timed in turns with a plain sequential read of the same file (goal: within 1.5x
// of it); loading a game by its stored offset must not depend on where the game lies; a code file
// at the size limit; the selection model and the assembly are measured for the largest view,
// 1024 entries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CodeDatabase.h"
#include "PairedRounds.h"
#include "SelectionModel.h"

namespace {

using namespace brisvane;

constexpr int kGames = 20000;
constexpr int kEntriesPerGame = 26;

std::string GeneratedGame(int game) {
  char line[96];
  std::string text;
  std::snprintf(line, sizeof line, "\"Generated Adventure %05d\" (NTSC)\r\n", game);
  text += line;
  text += "; codes for the first release only\r\n";
  for (int entry = 0; entry < kEntriesPerGame; ++entry) {
    std::snprintf(line, sizeof line, "\"Code number %02d of game %05d%s\"\r\n", entry, game,
                  entry % 5 == 4 ? " .off" : "");
    text += line;
    for (int code = 0; code < 4; ++code) {
      std::snprintf(line, sizeof line, "80%06X %04X\r\n", (game * 64 + entry * 4 + code) & 0x1FFFFF,
                    (entry * 37 + code) & 0xFFFF);
      text += line;
    }
    text += "\r\n";
  }
  text += ".END\r\n\r\n";
  return text;
}

class GeneratedDatabase {
 public:
  GeneratedDatabase() {
    path_ = (std::filesystem::temp_directory_path() / "vantrel-bench-CODELIST.TXT").string();
    std::ofstream out(path_, std::ios::binary);
    for (int game = 0; game < kGames; ++game) out << GeneratedGame(game);
    out.close();
    bytes_ = std::filesystem::file_size(path_);
    index_ = BuildGameIndexFromFile(path_);
  }
  ~GeneratedDatabase() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::string& Path() const { return path_; }
  std::uintmax_t Bytes() const { return bytes_; }
  const GameIndex& Index() const { return index_; }

 private:
  std::string path_;
  std::uintmax_t bytes_ = 0;
  GameIndex index_;
};

const GeneratedDatabase& Database() {
  static const GeneratedDatabase database;
  return database;
}

// The baseline: the same file read through in the index's chunks, nothing else.
std::size_t PlainSequentialRead(const std::string& path, std::vector<char>& chunk) {
  std::ifstream in(path, std::ios::binary);
  std::size_t total = 0;
  while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0) {
    total += std::size_t(in.gcount());
  }
  return total;
}

void BM_PlainSequentialRead(benchmark::State& state) {
  const GeneratedDatabase& database = Database();
  std::vector<char> chunk(kReadChunkBytes);
  for (auto _ : state) benchmark::DoNotOptimize(PlainSequentialRead(database.Path(), chunk));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(database.Bytes()));
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);

void BM_BuildGameIndex(benchmark::State& state) {
  const GeneratedDatabase& database = Database();
  for (auto _ : state) {
    const GameIndex index = BuildGameIndexFromFile(database.Path());
    if (GameCount(index) != std::size_t(kGames)) {
      state.SkipWithError("games missing from the index");
    }
    benchmark::DoNotOptimize(index.games.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(database.Bytes()));
}
BENCHMARK(BM_BuildGameIndex)->Unit(benchmark::kMillisecond);

// Argument: where the game lies, in per mille of the list (1000: the last game).
void BM_LoadGame(benchmark::State& state) {
  const GeneratedDatabase& database = Database();
  const std::size_t count = GameCount(database.Index());
  const std::size_t item = std::min(count - 1, count * std::size_t(state.range(0)) / 1000);
  TextLines document;
  for (auto _ : state) {
    LoadGameFromFile(database.Index(), std::ptrdiff_t(item), database.Path(), document);
    if (document.size() != std::size_t(database.Index().games[item].length)) {
      state.SkipWithError("game loaded incompletely");
    }
  }
}
BENCHMARK(BM_LoadGame)->Arg(0)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A code file of short code lines at the size limit, as Open reads it.
void BM_LoadCodeFileAtTheLimit(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "vantrel-bench-codes.txt").string();
  {
    std::ofstream out(path, std::ios::binary);
    for (std::uint64_t written = 0; written + 15 <= kDocumentByteLimit; written += 15) out << "80010000 0001\r\n";
  }
  TextLines document;
  for (auto _ : state) {
    if (!LoadCodeFileFromPath(path, document)) state.SkipWithError("the file was refused");
    benchmark::DoNotOptimize(document.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kDocumentByteLimit));
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_LoadCodeFileAtTheLimit)->Unit(benchmark::kMicrosecond);

TextLines DocumentWithEntries(int entries) {
  TextLines document{"\"Generated Adventure 00001\" (NTSC)", "80010000 0001"};
  for (int entry = 0; entry < entries; ++entry) {
    document.push_back("  \"Code number " + std::to_string(entry) + (entry % 3 ? "\"" : "\" .off"));
    document.push_back("8001F000 0009");
    document.push_back("8001F004 0999");
  }
  document.push_back(".END");
  return document;
}

void BM_SelectionModel1024(benchmark::State& state) {
  const TextLines document = DocumentWithEntries(kMaxEntries);
  for (auto _ : state) {
    const SelectionView view = ComputeSelectionView(document);
    SelectionModel selection;
    selection.Reset(view);
    benchmark::DoNotOptimize(selection.States());
  }
}
BENCHMARK(BM_SelectionModel1024)->Unit(benchmark::kMicrosecond);

void BM_AssembleMemo1024(benchmark::State& state) {
  const TextLines document = DocumentWithEntries(kMaxEntries);
  const SelectionView view = ComputeSelectionView(document);
  SelectionModel selection;
  selection.Reset(view);
  for (auto _ : state) {
    selection.InvertAll();
    const auto memo = AssembleMemo(document, view.EntryTable, selection.States());
    benchmark::DoNotOptimize(memo);
  }
}
BENCHMARK(BM_AssembleMemo1024)->Unit(benchmark::kMicrosecond);

// The index and the plain read in turns, their ratio beside its goal.
bool IndexAgainstItsGoal() {
  const GeneratedDatabase& database = Database();
  std::vector<char> chunk(kReadChunkBytes);
  bool whole = true;
  const auto index = [&] { whole = whole && GameCount(BuildGameIndexFromFile(database.Path())) == std::size_t(kGames); };
  const auto read = [&] { whole = whole && PlainSequentialRead(database.Path(), chunk) == database.Bytes(); };
  const bench::PairedResult result = bench::TimeInTurns(21, index, read);
  if (!whole) {
    std::printf("database benchmark: games or bytes missing\n");
    return false;
  }
  char contender[64];
  std::snprintf(contender, sizeof contender, "game index of a %.0f MB CODELIST.TXT", double(database.Bytes()) / 1e6);
  bench::PrintAgainstGoal(contender, "a plain read", result, 1.5);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return IndexAgainstItsGoal() ? 0 : 1;
}
