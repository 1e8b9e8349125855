#pragma once
// Xploder and Xplorer codes, as many files labelled "Xploder" or "Game Buster" hold them, turned
// into the GameShark-family codes our engines run. A code is six bytes b0..b5: the address word's
// four and the value's two. b0's high 4 bits are the type, bit 3 says the code starts switched
// off, and the low 3 bits name the encryption: 0 none, 4 to 7 one of four schemes. Key 4 is
// undone byte by byte, each step from the bytes already decrypted; keys 5 to 7 are not: their
// codes stay as text, like the types no GameShark code equals (slow motion, the Supercode and
// Megacode data blocks, anchors).
//
//   3 8-bit write        30aaaaaa 00vv     7 equal: run the next    D0aaaaaa vvvv
//   8 16-bit write       80aaaaaa vvvv     9 differs: run the next  D1aaaaaa vvvv
//   0 32-bit write       90aaaaaa vvvv     E 8-bit write, a+1       30(aaaaaa+1) 00vv
//   B0nnssss iiii then 10aaaaaa vvvv: a slide of nn codes, step ssss, increment iiii, which is
//   5000nnss iiii then 80aaaaaa vvvv while the step fits in 8 bits.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codelist/CodeRuns.h"

namespace brisvane {

using XploderBytes = std::array<std::uint8_t, 6>;

XploderBytes XploderBytesOf(const WrittenPair& pair);
// The low 3 bits of b0.
int XploderKey(const XploderBytes& code);
// The code with its encryption undone and b0 cut to its type; nothing for a key we cannot undo.
std::optional<XploderBytes> DecryptXploder(XploderBytes code);

// Whether a cheat's pairs are Xploder codes, decided per cheat, since files mix the families: one
// written "$" and 12 digits; every pair encrypted, at least one of them by a first byte no
// GameShark-family code has; or, in a file labelled as Xploder's, unencrypted pairs among which
// a type 7 or 0 stands, which no GameShark code reads that way.
bool IsXploderCheat(const std::vector<CodeRunItem>& items, bool xploderFile);

// Whether a file's title labels it as one of Xploder codes.
bool IsXploderTitle(const std::string& title);

// The cheat's lines: each code translated, and each that has no equal, or a key we cannot undo,
// kept as a held line (CodeListGrammar.h) with the reason, so the cheat is never sent. Text items
// are kept as held lines too.
std::vector<std::string> XploderCheatLines(const std::vector<CodeRunItem>& items);

}  // namespace brisvane
