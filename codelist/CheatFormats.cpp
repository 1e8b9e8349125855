#include "codelist/CheatFormats.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "codelist/CodeListGrammar.h"
#include "codelist/CodeRuns.h"
#include "codelist/Windows1252.h"
#include "codelist/Xploder.h"
#include "shared/AsciiText.h"
#include "shared/BlockMarks.h"
#include "shared/CodeText.h"
#include "shared/LineReader.h"

namespace brisvane {
namespace {

constexpr std::string_view kUntitled = "Untitled";
constexpr std::string_view kNotAWholeCode = "not a whole code";
constexpr std::string_view kAddressZero = "address 0 would end the codes";
// Room for the quotes and the off marker around a description within one line.
constexpr std::size_t kDescriptionBytes = kLineByteLimit - 16;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

std::string WithoutControls(std::string_view text) {
  std::string clean(text);
  BlankControls(clean);
  return clean;
}

// In a plain list ".off" is the marker of our own files: it says how the cheat starts, and goes.
void WithoutOffMarkers(std::string_view text, std::string& rest) {
  rest.clear();
  // Every marker starts with a dot: the text between dots is taken a run at a time.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t dot = std::min(text.find('.', at), text.size());
    rest.append(text, at, dot - at);
    if (dot == text.size()) break;
    const bool marker = OffMarkerAt(text, dot);
    if (!marker) rest += '.';
    at = dot + (marker ? kOffMarker.size() : 1);
  }
}

// Quotes would end the caption early; an off marker would switch off what the file switched on.
// Written over clean, whose room a reader keeps from cheat to cheat.
void CleanCaption(std::string_view text, std::string& clean) {
  clean.resize(text.size());
  char* end = clean.data();
  for (char c : text) {
    if (c != kQuote) *end++ = IsControl(c) ? ' ' : c;
  }
  clean.resize(std::size_t(end - clean.data()));
  for (std::size_t at = clean.find('.'); at != std::string::npos; at = clean.find('.', at + 1)) {
    if (OffMarkerAt(clean, at)) clean[at] = ' ';
  }
  const std::string_view kept = TrimControls(clean).substr(0, kDescriptionBytes);
  const std::size_t start = std::size_t(kept.data() - clean.data());
  clean.resize(start + kept.size());
  clean.erase(0, start);
}

std::string CleanCaption(std::string_view text) {
  std::string clean;
  CleanCaption(text, clean);
  return clean;
}

// The lines of a cheat file's text, read once from its start and each cut at kLineByteLimit; a
// line that was cut says so, and no reader takes anything from it.
class CheatFileLines {
 public:
  explicit CheatFileLines(std::string_view text) : source_(text), reader_(source_, Options(text)) {}
  bool Next(SourceLine& line) { return reader_.Next(line); }

 private:
  static LineReaderOptions Options(std::string_view text) {
    LineReaderOptions options;
    options.endsAtCtrlZ = false;  // as SplitLines, which the memo and code files split by
    options.chunkBytes = text.size();  // one read of a text already in memory, as SplitLines
    return options;
  }

  MemoryByteSource source_;
  LineReader reader_;
};

// ---- libretro -------------------------------------------------------------------------------

enum class CheatField { kNone, kCount, kDescription, kCode, kEnable };

struct Assignment {
  CheatField field = CheatField::kNone;
  std::uint32_t number = 0;
  std::string_view value;
};

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// At most 9 digits, which always fit.
std::uint32_t DecimalNumber(std::string_view digits) {
  std::uint32_t number = 0;
  for (char c : digits) number = number * 10 + std::uint32_t(c - '0');
  return number;
}

// The text between the first quote and the last one, or all of it when it is not quoted.
std::string_view Unquoted(std::string_view value) {
  if (value.empty() || value[0] != kQuote) return value;
  const std::size_t closing = value.rfind(kQuote);
  return closing == 0 ? value.substr(1) : value.substr(1, closing - 1);
}

bool EqualsAsciiIgnoringCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (UpperAscii(text[i]) != upper[i]) return false;
  }
  return true;
}

// "cheats = N" or "cheatK_desc|code|enable = value", in any letter case.
Assignment ReadAssignment(std::string_view line) {
  constexpr std::size_t kMaxNumberDigits = 9;
  constexpr std::string_view kCheat = "CHEAT";
  Assignment assignment;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return assignment;
  const std::string_view key = TrimControls(line.substr(0, equals));
  const std::string_view value = TrimControls(line.substr(equals + 1));
  if (EqualsAsciiIgnoringCase(key, "CHEATS")) {
    const std::string_view count = Unquoted(value);
    if (!AllDigits(count)) return assignment;
    assignment.field = CheatField::kCount;
    // A count of more digits than a number holds leaves out nothing.
    assignment.number = count.size() > kMaxNumberDigits ? UINT32_MAX : DecimalNumber(count);
    return assignment;
  }
  const std::size_t underscore = key.find('_');
  if (underscore == std::string_view::npos || !EqualsAsciiIgnoringCase(key.substr(0, kCheat.size()), kCheat)) {
    return assignment;
  }
  const std::string_view digits = key.substr(kCheat.size(), underscore - kCheat.size());
  if (!AllDigits(digits) || digits.size() > kMaxNumberDigits) return assignment;
  const std::string_view name = key.substr(underscore + 1);
  if (EqualsAsciiIgnoringCase(name, "DESC")) {
    assignment.field = CheatField::kDescription;
  } else if (EqualsAsciiIgnoringCase(name, "CODE")) {
    assignment.field = CheatField::kCode;
  } else if (EqualsAsciiIgnoringCase(name, "ENABLE")) {
    assignment.field = CheatField::kEnable;
  } else {
    return assignment;
  }
  assignment.number = DecimalNumber(digits);
  assignment.value = Unquoted(value);
  return assignment;
}

bool IsLibretroKey(CheatField field) {
  return field == CheatField::kCount || field == CheatField::kDescription || field == CheatField::kCode;
}

bool AllZeros(std::string_view digits) { return digits.find_first_not_of('0') == std::string_view::npos; }

// A cheat's lines from the pairs and text its code gave. DuckStation ends a group inside a cheat
// with 00000000 FFFF; as it stands its address word 0 would end the whole block, so it becomes
// our group separator, and any other pair at address 0 is kept as text.
void AppendGameSharkLines(const std::vector<CodeRunItem>& items, TextLines& lines) {
  for (const CodeRunItem& item : items) {
    if (!item.pair) {
      lines.push_back(HeldLine(kNotAWholeCode, WithoutControls(item.text)));
    } else if (!AllZeros(item.pair->Address())) {
      item.pair->AppendLine(lines.emplace_back());
    } else if (!item.pair->HasPlaceholder() && item.pair->ValueWord() == 0xFFFF) {
      lines.push_back(FormatCodeLine(kGroupSeparatorAddress, kGroupSeparatorValue));
    } else {
      lines.push_back(HeldLine(kAddressZero, item.pair->Line()));
    }
  }
}

// The cheat's lines from what its code gave, read as the family its codes are of.
void AppendCodeLines(const std::vector<CodeRunItem>& items, bool xploderFile, Cheat& cheat) {
  cheat.fromXploder = IsXploderCheat(items, xploderFile);
  if (!cheat.fromXploder) {
    cheat.lines.reserve(cheat.lines.size() + items.size());
    AppendGameSharkLines(items, cheat.lines);
    return;
  }
  TextLines lines = XploderCheatLines(items);
  cheat.lines.insert(cheat.lines.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

// One line of a cheat's codes into the reader. A line that gives exactly one pair, written as a code
// line (a blank after the address) that its fixed columns read alike, stays as written.
void ReadCodeLine(std::string_view line, CodeRunReader& reader) {
  const bool between = reader.BetweenPairs();
  const std::size_t before = reader.Items().size();
  reader.Line(line);
  const auto& items = reader.Items();
  std::uint32_t address = 0;
  std::uint32_t value = 0;
  constexpr std::size_t kAddressColumns = 8;
  const std::string_view text = TrimControls(line);
  const bool blankAfterAddress =
      text.size() > kAddressColumns && static_cast<unsigned char>(text[kAddressColumns]) <= 32;
  // Most lines are written as the pair's own line already, which the columns read alike.
  if (between && blankAfterAddress && reader.BetweenPairs() && items.size() == before + 1 && items.back().pair &&
      !items.back().pair->HasPlaceholder() && !items.back().pair->MakesLine(text) &&
      ParseCodeLine(line, address, value) && address == items.back().pair->AddressWord() &&
      value == items.back().pair->ValueWord()) {
    reader.KeepWritten(text);
  }
}

// Cheats handed on one at a time through the room of one, each numbered when it has no name.
class CheatsHandedOn {
 public:
  explicit CheatsHandedOn(CheatGameReceiver& receiver) : receiver_(receiver) {}

  // The cheat to fill next, holding no line yet. A cheat whose description line was cut has an
  // empty caption: its name was never read, so it takes a number for one.
  Cheat& Next(std::string_view caption, bool enabled) {
    CleanCaption(caption, cheat_.description);
    cheat_.enabled = enabled;
    cheat_.lines.clear();
    cheat_.fromXploder = false;
    return cheat_;
  }
  Cheat& Current() { return cheat_; }
  void HandOn() {
    ++handedOn_;
    if (cheat_.description.empty()) cheat_.description = "Cheat " + std::to_string(handedOn_);
    receiver_.Take(cheat_);
  }

 private:
  CheatGameReceiver& receiver_;
  Cheat cheat_;
  std::size_t handedOn_ = 0;
};

void ReadLibretro(std::string_view text, std::string_view title, bool xploderFile, CheatGameReceiver& receiver) {
  struct Entry {
    std::string_view description;  // in text
    std::string_view code;         // in text
    bool enabled = false;  // a cheat the file does not switch on stays off
  };
  // In number order, each number once. Files list their entries in order, so an entry is nearly
  // always the last one or the next.
  std::vector<std::pair<std::uint32_t, Entry>> entries;
  const auto firstFrom = [&entries](std::uint32_t number) {
    return std::lower_bound(entries.begin(), entries.end(), number,
                            [](const auto& entry, std::uint32_t n) { return entry.first < n; });
  };
  const auto entryNumbered = [&](std::uint32_t number) -> Entry& {
    if (entries.empty() || entries.back().first < number) return entries.emplace_back(number, Entry()).second;
    const auto at = firstFrom(number);
    return at->first == number ? at->second : entries.emplace(at, number, Entry())->second;
  };
  std::optional<std::uint32_t> count;
  CheatFileLines lines(text);
  // Cheats are numbered, so a cut line, passed over, loses its own field and nothing else.
  for (SourceLine line; lines.Next(line);) {
    if (line.cut) continue;
    // The line where it lies in the text, which outlives the reader's buffer.
    const std::string_view inText = text.substr(std::size_t(line.offset), line.text.size());
    const Assignment assignment = ReadAssignment(inText);
    if (assignment.field == CheatField::kNone) continue;
    if (assignment.field == CheatField::kCount) {
      count = assignment.number;
      continue;
    }
    Entry& entry = entryNumbered(assignment.number);
    switch (assignment.field) {
      case CheatField::kDescription:
        entry.description = assignment.value;
        break;
      case CheatField::kCode:
        entry.code = assignment.value;
        break;
      case CheatField::kEnable:
        entry.enabled = EqualsAsciiIgnoringCase(TrimControls(assignment.value), "TRUE") ||
                        TrimControls(assignment.value) == "1";
        break;
      case CheatField::kNone:
      case CheatField::kCount:
        break;
    }
  }
  // RetroArch reads cheat0 to cheatN-1 of "cheats = N" and nothing beyond: the entries are in
  // number order, so those left out are the last ones.
  const auto beyond = count ? firstFrom(*count) : entries.end();
  receiver.Game(title, count, std::size_t(std::distance(beyond, entries.end())));
  CheatsHandedOn cheats(receiver);
  CodeRunReader reader;
  std::vector<CodeRunItem> items;
  for (auto entry = entries.begin(); entry != beyond; ++entry) {
    reader.Line(entry->second.code);
    reader.Finish(items);
    AppendCodeLines(items, xploderFile, cheats.Next(entry->second.description, entry->second.enabled));
    cheats.HandOn();
  }
}

// ---- PCSX-Reloaded --------------------------------------------------------------------------

bool IsBracketLine(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Cheats in file order, each taking its code lines until the next one starts, and handed on
// once it is whole.
class CheatsRead {
 public:
  CheatsRead(bool xploderFile, CheatGameReceiver& receiver) : xploderFile_(xploderFile), cheats_(receiver) {}
  void Start(std::string_view caption, bool enabled) {
    Close();
    cheats_.Next(caption, enabled);
    open_ = true;
  }
  bool Any() const { return open_; }
  void Code(std::string_view line) { ReadCodeLine(line, reader_); }
  // The last cheat, which has no code line, was none.
  void DropLast() { open_ = false; }
  void Finish() { Close(); }

 private:
  void Close() {
    if (!open_) return;
    reader_.Finish(items_);
    AppendCodeLines(items_, xploderFile_, cheats_.Current());
    cheats_.HandOn();
    open_ = false;
  }

  const bool xploderFile_;
  CheatsHandedOn cheats_;
  bool open_ = false;
  CodeRunReader reader_;
  std::vector<CodeRunItem> items_;  // the last cheat's, its room handed back to the reader
};

void ReadPcsxReloaded(std::string_view text, bool xploderFile, CheatGameReceiver& receiver) {
  CheatsRead cheats(xploderFile, receiver);
  CheatFileLines lines(text);
  for (SourceLine source; lines.Next(source);) {
    if (source.cut) {
      cheats.Start(std::string_view(), false);
      continue;
    }
    const std::string_view line = TrimControls(source.text);
    if (IsBracketLine(line)) {
      std::string_view name = line.substr(1, line.size() - 2);
      const bool enabled = !name.empty() && name[0] == '*';
      if (enabled) name.remove_prefix(1);
      cheats.Start(name, enabled);
    } else if (cheats.Any()) {
      cheats.Code(line);
    }
  }
  cheats.Finish();
}

// ---- plain lists ----------------------------------------------------------------------------

// A line of codes in a plain list, where any other line is a description or a comment: it starts
// with a run of at least four digits, and holds nothing else or starts with a whole address.
bool IsCodeText(std::string_view line) {
  constexpr std::size_t kLeastDigits = 4;
  constexpr std::size_t kAddressDigits = 8;
  bool first = true;
  bool allDigits = true;
  std::size_t firstSize = 0;
  EachCodeToken(line, [&](const CodeToken& token) {
    const bool digits = token.digits || token.dollarDigits;
    if (first) {
      first = false;
      firstSize = digits ? token.text.size() : 0;
    }
    allDigits = allDigits && digits;
    return firstSize > 0;
  });
  return firstSize >= kLeastDigits && (allDigits || firstSize >= kAddressDigits);
}

void ReadPlainList(std::string_view text, bool xploderFile, CheatGameReceiver& receiver) {
  CheatsRead cheats(xploderFile, receiver);
  bool waiting = false;  // the last cheat is described and has no code line yet
  std::string described;  // a description line without its off markers
  CheatFileLines lines(text);
  for (SourceLine source; lines.Next(source);) {
    const std::string_view line = TrimControls(source.text);
    if (line.empty() || (!source.cut && IsEndMarker(line))) continue;
    if (!source.cut && IsCodeText(line)) {
      if (!cheats.Any()) cheats.Start(std::string_view(), true);
      cheats.Code(line);
      waiting = false;
      continue;
    }
    // Text directly before code lines describes them; text followed by more text was a comment.
    if (waiting) cheats.DropLast();
    if (source.cut) {
      cheats.Start(std::string_view(), false);
    } else {
      WithoutOffMarkers(line, described);
      cheats.Start(described, !ContainsOffMarker(line));
    }
    waiting = true;
  }
  if (waiting) cheats.DropLast();
  cheats.Finish();
}

// ---- kinds ----------------------------------------------------------------------------------

// One pass: the first line that is not blank, a libretro key anywhere, a bracket line first or
// with a code line as the next line that is not blank, and no code line before the first bracket
// line: a plain list may note "[Disc 2 only]" between its cheats. A cut line is none of these.
CheatFileKind DetectKind(std::string_view text) {
  bool firstSeen = false;
  bool bracketFirst = false;
  bool bracketBeforeCode = false;
  bool afterBracket = false;  // the last line that is not blank was a bracket line
  bool bracketSeen = false;
  bool codeBeforeBracket = false;
  // Without an equals sign no line is a libretro key: the kind is known as soon as the lines
  // read so far settle it, and the rest of the file is not read for it.
  const bool mayHoldKey = text.find('=') != std::string_view::npos;
  CheatFileLines lines(text);
  for (SourceLine source; lines.Next(source);) {
    const std::string_view line = TrimControls(source.text);
    if (line.empty()) continue;
    const bool bracket = !source.cut && IsBracketLine(line);
    if (!firstSeen) {
      firstSeen = true;
      // A file in the game shape is read as it stands.
      if (!source.cut && IsQuoteLine(line)) return CheatFileKind::kLines;
      bracketFirst = bracket;
    }
    if (!source.cut && IsLibretroKey(ReadAssignment(line).field)) return CheatFileKind::kLibretro;
    std::uint32_t address = 0;
    std::uint32_t value = 0;
    const bool code = !source.cut && ParseCodeLine(line, address, value);
    if (afterBracket && code) bracketBeforeCode = true;
    if (!bracketSeen && code) codeBeforeBracket = true;
    afterBracket = bracket;
    bracketSeen = bracketSeen || bracket;
    const bool settled = codeBeforeBracket || (bracketSeen && (bracketFirst || bracketBeforeCode));
    if (settled && !mayHoldKey) break;
  }
  return (bracketFirst || bracketBeforeCode) && !codeBeforeBracket ? CheatFileKind::kPcsxReloaded
                                                                   : CheatFileKind::kLines;
}

void ReadLines(std::string_view fileTitle, std::string_view text, CheatFileKind kind, CheatGameReceiver& receiver) {
  std::string title = CleanCaption(fileTitle);
  if (title.empty()) title = kUntitled;
  const bool xploderFile = IsXploderTitle(title);
  switch (kind) {
    case CheatFileKind::kLibretro:
      // Hands the game on once it knows the entries its count leaves out.
      ReadLibretro(text, title, xploderFile, receiver);
      break;
    case CheatFileKind::kPcsxReloaded:
      receiver.Game(title, std::nullopt, 0);
      ReadPcsxReloaded(text, xploderFile, receiver);
      break;
    case CheatFileKind::kLines:
      receiver.Game(title, std::nullopt, 0);
      ReadPlainList(text, xploderFile, receiver);
      break;
  }
}

// The game whole, as the reader hands it on.
class GameAssembly final : public CheatGameReceiver {
 public:
  GameAssembly() {
    // Room for a file's usual count of cheats, so they are seldom moved as the list grows.
    constexpr std::size_t kUsualCheats = 16;
    game_.cheats.reserve(kUsualCheats);
  }
  void Game(std::string_view title, std::optional<std::uint32_t> declaredCount,
            std::size_t entriesBeyondCount) override {
    game_.title = title;
    game_.declaredCount = declaredCount;
    game_.entriesBeyondCount = entriesBeyondCount;
  }
  void Take(Cheat& cheat) override { game_.cheats.push_back(std::move(cheat)); }
  CheatGame& Read() { return game_; }

 private:
  CheatGame game_;
};

CheatGame ReadLines(std::string_view title, std::string_view text, CheatFileKind kind) {
  GameAssembly game;
  ReadLines(title, text, kind, game);
  return std::move(game.Read());
}

}  // namespace

std::string EntriesBeyondCountNote(std::size_t beyond, std::optional<std::uint32_t> declaredCount) {
  return "; " + std::to_string(beyond) + (beyond == 1 ? " cheat lies" : " cheats lie") + " beyond the file's \"cheats = " +
         std::to_string(declaredCount.value_or(0)) + "\" and " + (beyond == 1 ? "was" : "were") +
         " passed over, as RetroArch does";
}

std::string EntriesBeyondCountNote(const CheatGame& game) {
  return EntriesBeyondCountNote(game.entriesBeyondCount, game.declaredCount);
}

CheatFileKind DetectCheatFileKind(std::string_view bytes) { return DetectKind(CheatFileText(bytes)); }

std::string TitleFromFileName(std::string_view fileName) {
  const std::size_t separator = fileName.find_last_of("\\/:");
  std::string_view name = separator == std::string_view::npos ? fileName : fileName.substr(separator + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  std::string title = CleanCaption(name);
  return title.empty() ? std::string(kUntitled) : title;
}

void ReadCheatFile(std::string_view title, std::string_view bytes, CheatGameReceiver& receiver) {
  // Most files are ASCII, which holds no byte order mark and nothing to bring over: read in place.
  if (IsAscii(bytes)) {
    ReadLines(title, bytes, DetectKind(bytes), receiver);
    return;
  }
  const std::string text = CheatFileText(bytes);
  ReadLines(title, text, DetectKind(text), receiver);
}

CheatGame ReadCheatFile(std::string_view title, std::string_view bytes) {
  GameAssembly game;
  ReadCheatFile(title, bytes, game);
  return std::move(game.Read());
}

namespace {

// The game's lines in order, each handed to take as it is made: its start, each cheat's, its end.
template <typename Take>
void EachStartLine(std::string_view title, std::optional<std::uint32_t> declaredCount, std::size_t entriesBeyondCount,
                   std::string& line, Take take) {
  line.clear();
  AppendTitleLine(title, line);
  take(line);
  if (entriesBeyondCount > 0) take(EntriesBeyondCountNote(entriesBeyondCount, declaredCount));
}

template <typename Take>
void EachCheatLine(const Cheat& cheat, std::string& line, Take take) {
  line.clear();
  AppendDescriptionLine(cheat.description, cheat.enabled, line);
  take(line);
  for (const std::string& code : cheat.lines) take(code);
}

template <typename Take>
void EachGameLine(const CheatGame& game, Take take) {
  std::string line;
  EachStartLine(game.title, game.declaredCount, game.entriesBeyondCount, line, take);
  for (const Cheat& cheat : game.cheats) EachCheatLine(cheat, line, take);
  take(kGameEndLine);
}

}  // namespace

TextLines GameLines(const CheatGame& game) {
  TextLines lines;
  EachGameLine(game, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

void GameTextWriter::Add(std::string_view line) {
  text_ += line;
  text_ += lineEnd_;
}

void GameTextWriter::Game(std::string_view title, std::optional<std::uint32_t> declaredCount,
                          std::size_t entriesBeyondCount) {
  EachStartLine(title, declaredCount, entriesBeyondCount, line_, [this](std::string_view made) { Add(made); });
}

void GameTextWriter::Take(Cheat& cheat) {
  EachCheatLine(cheat, line_, [this](std::string_view made) { Add(made); });
}

void GameTextWriter::End() { Add(kGameEndLine); }

TextLines CodeDocumentOf(std::string_view fileName, std::string_view bytes) {
  CheatFileKind kind = CheatFileKind::kLines;
  return CodeDocumentOf(fileName, bytes, kind);
}

TextLines CodeDocumentOf(std::string_view fileName, std::string_view bytes, CheatFileKind& kind) {
  const std::string text = CheatFileText(bytes);
  kind = DetectKind(text);
  if (kind == CheatFileKind::kLines) return SplitLines(PlainFileText(bytes));
  return GameLines(ReadLines(TitleFromFileName(fileName), text, kind));
}

TextLines EnabledCodeLines(const CheatGame& game) {
  TextLines lines;
  for (const Cheat& cheat : game.cheats) {
    if (cheat.enabled) lines.insert(lines.end(), cheat.lines.begin(), cheat.lines.end());
  }
  return lines;
}

}  // namespace brisvane
