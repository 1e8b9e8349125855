#pragma once
// The spin edit's reading of its text: leading blanks, then an optional sign and decimal
// digits, or "$" and hexadecimal digits; the value must fit a signed 32-bit integer, and
// nothing may follow.
#include <cstdint>
#include <string_view>

namespace brisvane::forms {

bool ParseWholeNumber(std::string_view text, std::int32_t& value);

}  // namespace brisvane::forms
