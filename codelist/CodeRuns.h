#pragma once
// The code text of cheat files, read as their authors wrote it. A cheat's codes are runs of
// hexadecimal digits, `?` standing for a digit the player fills in, split by `+`, blanks, colons,
// semicolons or line ends, in any grouping:
//
//   801AC4AC+0032+801AC4B0 32      an 8-digit address, then a value of 1 to 8 digits
//   7420+08E8+6431                 4-digit groups: the address is the first two
//   3003706D0001   800C1A3C:0063   address and value in one token, or joined by a colon
//   $742008E86431                  12 digits behind a dollar sign, as Xploder codes are written
//
// An address is one 8-digit token, or tokens that together make exactly 8 digits; a 12-digit
// token is an address and a 4-digit value. Tokens that make no whole pair (a 9-digit typo, `0X00`,
// words) are kept together as text up to the next token that can start a pair, or the line's end,
// and never half-read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

// A pair's address is this many digits, its value at most this many.
inline constexpr std::size_t kPairAddressDigits = 8;
inline constexpr std::size_t kPairMostValueDigits = 8;

// One pair as the file gave it: upper-case digits, `?` where the player fills in a digit.
struct WrittenPair {
  bool dollar = false;  // written "$" and 12 digits

  std::string_view Address() const { return std::string_view(digits_, kPairAddressDigits); }  // 8 characters
  std::string_view Value() const { return std::string_view(digits_ + kPairAddressDigits, valueDigits_); }  // 1 to 8
  bool HasPlaceholder() const { return placeholder_; }
  // The words; both 0 while the pair holds a placeholder.
  std::uint32_t AddressWord() const { return addressWord_; }
  std::uint32_t ValueWord() const { return valueWord_; }
  // "AAAAAAAA VVVV": the value at least 4 digits wide, as written beyond that; or the line as the
  // file wrote it, when it stays so.
  std::string Line() const;
  void AppendLine(std::string& text) const;
  // The line stays as the file wrote it, each control character a blank.
  void KeepWritten(std::string_view line);
  // Whether the line made from the digits is text: such a line needs no keeping.
  bool MakesLine(std::string_view text) const;

  WrittenPair() = default;
  // Reads the words once, for the many questions a cheat's family and lines ask of them.
  WrittenPair(std::string_view addressDigits, std::string_view valueDigits, bool dollarWritten);

 private:
  // The line Line() makes from the digits, at most this long.
  static constexpr std::size_t kMostMadeBytes = kPairAddressDigits + 1 + kPairMostValueDigits;
  std::size_t MadeLine(char* line) const;

  char digits_[kPairAddressDigits + kPairMostValueDigits] = {};  // the address's, then the value's
  std::uint8_t valueDigits_ = 0;
  bool placeholder_ = false;
  std::uint32_t addressWord_ = 0;
  std::uint32_t valueWord_ = 0;
  std::string written_;  // the line as the file wrote it, where it is not the line made; else empty
};

// A pair, or text that is no whole pair.
struct CodeRunItem {
  std::optional<WrittenPair> pair;
  std::string text;  // the tokens, joined by blanks, when pair is empty
};

// The digits of one token: true when every character is a hexadecimal digit or `?`.
bool IsDigitToken(std::string_view token);

// One token of code text, between separators, and what its characters are.
struct CodeToken {
  std::string_view text;
  bool digits = false;        // IsDigitToken(text)
  bool dollarDigits = false;  // "$" and then a digit token
};

// What each byte is to code text, one table lookup a byte.
struct CodeTextBytes {
  static constexpr std::uint8_t kSeparator = 1;
  static constexpr std::uint8_t kDigit = 2;  // a hexadecimal digit or `?`
  std::uint8_t of[256];
  constexpr CodeTextBytes() : of{} {
    for (unsigned c = 0; c < 256; ++c) {
      const bool separator = c == '+' || c == ':' || c == ';' || c <= 32;
      const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '?';
      of[c] = std::uint8_t((separator ? kSeparator : 0) | (digit ? kDigit : 0));
    }
  }
};

inline constexpr CodeTextBytes kCodeTextBytes;

// Each token of text in order, handed to take until it returns false: the one split of code text
// into tokens, which the code reader and a plain list's test for a line of codes share.
template <typename Take>
void EachCodeToken(std::string_view text, Take take) {
  const auto of = [](char c) { return kCodeTextBytes.of[static_cast<unsigned char>(c)]; };
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    if (of(*at) & CodeTextBytes::kSeparator) {
      ++at;
      continue;
    }
    const char* const start = at;
    // Every byte after the first is a digit; the first is told apart for a dollar sign.
    std::uint8_t rest = CodeTextBytes::kDigit;
    for (++at; at < end && !(of(*at) & CodeTextBytes::kSeparator); ++at) rest &= of(*at);
    const bool restDigits = rest != 0;
    const bool singleByte = at == start + 1;
    CodeToken token;
    token.text = std::string_view(start, std::size_t(at - start));
    token.digits = restDigits && (of(*start) & CodeTextBytes::kDigit) != 0;
    token.dollarDigits = restDigits && *start == '$' && !singleByte;
    if (!take(token)) return;
  }
}

// Reads one cheat's code text, line by line: a pair may run on over a line end, text never does.
class CodeRunReader {
 public:
  void Line(std::string_view text);
  // Every item read, with a pair left unfinished as text; the reader starts afresh.
  std::vector<CodeRunItem> Finish();
  // The same into items, whose room the reader keeps for the cheat it reads next.
  void Finish(std::vector<CodeRunItem>& items);
  // Nothing read since the last Finish, or the last line ended on a whole pair.
  bool BetweenPairs() const { return pendingText_.empty(); }
  const std::vector<CodeRunItem>& Items() const { return items_; }
  // The last item a line's read gave: a line that gave exactly one pair may keep its own text,
  // each control character a blank.
  void KeepWritten(std::string_view line);

 private:
  void Token(const CodeToken& token);
  void Pair(std::string_view address, std::string_view value, bool dollar);
  void Fault(std::string_view token);
  void EndText();

  std::vector<CodeRunItem> items_;
  char pending_[12] = {};  // address digits gathered so far, upper case: at most a joined pair
  std::size_t pendingDigits_ = 0;
  std::string pendingText_;  // the tokens of the pair begun, joined by blanks
  char address_[8] = {};  // a whole address waiting for its value, when addressRead_
  bool addressRead_ = false;
  std::optional<std::string> text_;     // text being kept, until a token can start a pair
};

}  // namespace brisvane
