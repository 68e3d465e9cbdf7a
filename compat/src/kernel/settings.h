// The layer's settings from the environment (compat/README.md).  A setting
// that cannot be read ends the program at once with a line that names it,
// its value and what it takes (exit code 2, as a wrong command line),
// never taken for another value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace compat::kernel {

// The longest time a setting may give: about 35 years.
inline constexpr uint64_t kLongestSettingMs = uint64_t{1} << 40;

[[noreturn]] void refuse_setting(const char* name, const std::string& value, const char* takes);
// A whole decimal number of `text`, 0 to max; false for anything else (a
// sign, a blank, another character, a number past max).
bool whole_number(const std::string& text, uint64_t max, uint64_t* out);
// The setting `name` as a whole number from 0 to max: nothing when it is
// unset or empty; refused when it is anything else.
std::optional<uint64_t> number_setting(const char* name, uint64_t max, const char* takes);

}  // namespace compat::kernel
