#include "codelist/CodeRuns.h"

#include <algorithm>

#include "shared/AsciiText.h"

namespace brisvane {
namespace {

constexpr std::size_t kValueDigits = 4;
constexpr std::size_t kJoinedPairDigits = kPairAddressDigits + kValueDigits;

bool IsDollarPair(const CodeToken& token) { return token.dollarDigits && token.text.size() == 1 + kJoinedPairDigits; }

// A token that may begin a pair after text that was none: a whole address, or address and value.
bool StartsAPair(const CodeToken& token) {
  return IsDollarPair(token) ||
         (token.digits && (token.text.size() == kPairAddressDigits || token.text.size() == kJoinedPairDigits));
}

// The digits in upper case at `to`, as many as there is room for.
std::string_view UpperDigitsInto(std::string_view digits, char* to, std::size_t room) {
  const std::size_t count = std::min(digits.size(), room);
  for (std::size_t i = 0; i < count; ++i) to[i] = UpperAscii(digits[i]);
  return std::string_view(to, count);
}

// The word the digits make, 0 when one is no hexadecimal digit; placeholder is set when a `?`
// stands among them.
std::uint32_t WordOf(std::string_view digits, bool& placeholder) {
  std::uint32_t word = 0;
  bool hex = true;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    placeholder = placeholder || c == '?';
    hex = hex && digit >= 0;
    word = word << 4 | static_cast<std::uint32_t>(digit & 0xF);
  }
  return hex ? word : 0;
}

}  // namespace

bool IsDigitToken(std::string_view token) {
  if (token.empty()) return false;
  for (char c : token) {
    if (!(kCodeTextBytes.of[static_cast<unsigned char>(c)] & CodeTextBytes::kDigit)) return false;
  }
  return true;
}

WrittenPair::WrittenPair(std::string_view addressDigits, std::string_view valueDigits, bool dollarWritten)
    : dollar(dollarWritten), valueDigits_(std::uint8_t(std::min(valueDigits.size(), kPairMostValueDigits))) {
  std::copy_n(addressDigits.data(), std::min(addressDigits.size(), kPairAddressDigits), digits_);
  std::copy_n(valueDigits.data(), valueDigits_, digits_ + kPairAddressDigits);
  const std::uint32_t addressWord = WordOf(Address(), placeholder_);
  const std::uint32_t valueWord = WordOf(Value(), placeholder_);
  if (!placeholder_) {
    addressWord_ = addressWord;
    valueWord_ = valueWord;
  }
}

std::size_t WrittenPair::MadeLine(char* line) const {
  const std::size_t padding = valueDigits_ < kValueDigits ? kValueDigits - valueDigits_ : 0;
  char* end = std::copy_n(digits_, kPairAddressDigits, line);
  *end++ = ' ';
  end = std::fill_n(end, padding, '0');
  end = std::copy_n(digits_ + kPairAddressDigits, valueDigits_, end);
  return std::size_t(end - line);
}

void WrittenPair::AppendLine(std::string& text) const {
  if (!written_.empty()) {
    text += written_;
    return;
  }
  char line[kMostMadeBytes];
  text.append(line, MadeLine(line));
}

std::string WrittenPair::Line() const {
  std::string line;
  AppendLine(line);
  return line;
}

bool WrittenPair::MakesLine(std::string_view text) const {
  char made[kMostMadeBytes];
  return std::string_view(made, MadeLine(made)) == text;
}

void WrittenPair::KeepWritten(std::string_view line) {
  written_.assign(line);
  BlankControls(written_);
  if (MakesLine(written_)) written_.clear();
}

void CodeRunReader::Line(std::string_view text) {
  EachCodeToken(text, [this](const CodeToken& token) {
    Token(token);
    return true;
  });
  EndText();
}

void CodeRunReader::KeepWritten(std::string_view line) {
  if (!items_.empty() && items_.back().pair) items_.back().pair->KeepWritten(line);
}

std::vector<CodeRunItem> CodeRunReader::Finish() {
  std::vector<CodeRunItem> items;
  Finish(items);
  return items;
}

void CodeRunReader::Finish(std::vector<CodeRunItem>& items) {
  EndText();
  if (!pendingText_.empty()) {
    Fault({});
    EndText();
  }
  items.clear();
  items.swap(items_);
}

void CodeRunReader::Token(const CodeToken& read) {
  static_assert(sizeof pending_ == kJoinedPairDigits && sizeof address_ == kPairAddressDigits);
  const std::string_view token = read.text;
  if (text_) {
    if (!StartsAPair(read)) {
      *text_ += ' ';
      *text_ += token;
      return;
    }
    EndText();
  }
  // A token longer than a joined pair is part of no pair: its digits are never needed.
  char upper[kJoinedPairDigits];
  if (IsDollarPair(read) && pendingText_.empty()) {
    const std::string_view digits = UpperDigitsInto(token.substr(1), upper, kJoinedPairDigits);
    Pair(digits.substr(0, kPairAddressDigits), digits.substr(kPairAddressDigits), true);
    return;
  }
  if (!read.digits) {
    Fault(token);
    return;
  }
  if (addressRead_) {
    if (token.size() > kPairMostValueDigits) {
      Fault(token);
    } else {
      Pair(std::string_view(address_, kPairAddressDigits), UpperDigitsInto(token, upper, kJoinedPairDigits), false);
    }
    return;
  }
  if (!pendingText_.empty()) pendingText_ += ' ';
  pendingText_ += token;
  const std::size_t gathered = pendingDigits_ + token.size();
  if (gathered != kPairAddressDigits && gathered != kJoinedPairDigits && gathered >= kPairAddressDigits) {
    Fault({});
    return;
  }
  UpperDigitsInto(token, pending_ + pendingDigits_, kJoinedPairDigits - pendingDigits_);
  pendingDigits_ = gathered;
  if (gathered == kPairAddressDigits) {
    std::copy(pending_, pending_ + kPairAddressDigits, address_);
    addressRead_ = true;
    pendingDigits_ = 0;
  } else if (gathered == kJoinedPairDigits) {
    Pair(std::string_view(pending_, kPairAddressDigits), std::string_view(pending_ + kPairAddressDigits, kValueDigits),
         false);
  }
}

// The pair is made before the digits it was made from are cleared.
void CodeRunReader::Pair(std::string_view address, std::string_view value, bool dollar) {
  // A cheat holds a few codes: room for them at once, not grown one by one.
  constexpr std::size_t kUsualItems = 4;
  if (items_.capacity() == 0) items_.reserve(kUsualItems);
  items_.emplace_back().pair.emplace(address, value, dollar);
  pendingDigits_ = 0;
  pendingText_.clear();
  addressRead_ = false;
}

// The tokens of the pair begun so far go with the one that broke it.
void CodeRunReader::Fault(std::string_view token) {
  std::string text = std::move(pendingText_);
  if (!token.empty()) text += (text.empty() ? "" : " ") + std::string(token);
  pendingDigits_ = 0;
  pendingText_.clear();
  addressRead_ = false;
  text_ = std::move(text);
}

void CodeRunReader::EndText() {
  if (!text_) return;
  items_.push_back({std::nullopt, std::move(*text_)});
  text_.reset();
}

}  // namespace brisvane
