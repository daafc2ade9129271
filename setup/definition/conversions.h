#pragma once
// The value conversions of the settings statements. Each returns no value where the
// conversion is an error; the settings reader turns that into the generic definition notice.

#include <cstdint>
#include <optional>
#include <string_view>

namespace qvl {

// Number(v): the number the text begins with, read leniently: blanks, tabs and line feeds are
// skipped anywhere, a sign, digits, a decimal point and an exponent (E or D) are accepted, "&H"
// and "&O" read a hexadecimal or octal number, reading stops at the first other character and
// no number gives 0. No value only when the number does not fit a double (overflow).
std::optional<double> Number(std::string_view v);

// Flag(v): Number(v) is not 0.
std::optional<bool> Flag(std::string_view v);

// The nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);

// RoundHalfEven; no value outside -32768..32767.
std::optional<int16_t> RoundToInt16(double x);

// Int16(v): Number(v) rounded half to even; out of range is an error.
std::optional<int16_t> Int16(std::string_view v);

// The whole text (blanks and tabs around it allowed) read as one number: decimal with optional
// sign, point and exponent, or "&H"/"&O"; anything else, the empty text included, gives none.
std::optional<double> StrictNumber(std::string_view v);

// Strict16(v): StrictNumber rounded like Int16.
std::optional<int16_t> Strict16(std::string_view v);

// Bool(v): "True"/"False" in any case, or a number (0 is false); anything else is an error.
std::optional<bool> Bool(std::string_view v);

} // namespace qvl
