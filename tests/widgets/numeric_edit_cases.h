#pragma once

#include <cstdint>

#include "library/widgets/integer_edit_model.h"

// What the numeric edit controls do with real input, the same on both toolkits: the Qt tests and
// the Win32 tests drive their controls through these tables and read the results back.
namespace tessaly::testing {

// A control set to `value` shows `shown`; entering it selects the whole text, so the typed keys
// replace it, and the one character outside the notation is refused with the warning sound.
struct NotationCase {
  const char* name;
  TEditIntegerKind kind;
  int maxChars;
  std::int64_t value;
  const char* shown;
  const char* typed;
  const char* edited;
};
inline constexpr NotationCase kNotationCases[] = {
    {"decimal", nDecimal, 5, 42, "   42", "9f", "9"},
    {"hex", nHex, 4, 255, "  FF", "a9g", "A9"},
    {"binary", nBinary, 8, 5, "     101", "1021", "101"},
};

// The clipboard's text, filtered to the notation, replaces the whole of a decimal field with
// MaxChars 5, wherever the caret is.
struct PasteCase {
  const char* name;
  const char* clipboard;
  const char* shown;
  std::int64_t value;
};
inline constexpr PasteCase kPasteCases[] = {
    {"letters before the minus sign", "ab-1234", "-1234", -1234},
    {"a later minus sign is skipped", "12-34x5", "12345", 12345},
    {"no more than MaxChars", "9876543", "98765", 98765},
};

// Typing into a spinner with a range: the digits are taken as they come, and the value is pulled
// into the range when the field is left.
struct SpinnerTypingCase {
  const char* name;
  std::int64_t min, max, start;
  const char* typed;  // into the whole text, selected on entry
  std::int64_t typedValue;
  std::int64_t leftValue;
  const char* leftShown;
};
inline constexpr SpinnerTypingCase kSpinnerTypingCases[] = {
    {"15 into 10..20 passes its first digit", 10, 20, 12, "15", 15, 15, "   15"},
    {"50 into 1..10 ends at Max", 1, 10, 5, "50", 50, 10, "   10"},
    {"3 into 10..20 ends at Min", 10, 20, 12, "3", 3, 10, "   10"},
};

// A field of MaxChars characters sized by AutoWidth, showing `shown` (a value as wide as the
// field holds), then holding `typed` with the caret after it: both wholly visible.
struct WidestTextCase {
  const char* name;
  TEditIntegerKind kind;
  int maxChars;
  bool stringZero;
  std::int64_t value;
  const char* shown;
  const char* typed;
};
inline constexpr WidestTextCase kWidestTextCases[] = {
    {"decimal, 2", nDecimal, 2, false, 99, "99", "42"},
    {"decimal, 4", nDecimal, 4, false, -999, "-999", "1234"},
    {"decimal, 8", nDecimal, 8, false, 99999999, "99999999", "12345678"},
    {"decimal, 18", nDecimal, 18, false, 999999999999999999, "999999999999999999",
     "123456789012345678"},
    {"decimal, 8, zero filled", nDecimal, 8, true, 42, "00000042", "88888888"},
    {"hex, 2", nHex, 2, false, 0xFF, "FF", "A0"},
    {"hex, 4, zero filled", nHex, 4, true, 0xFF, "00FF", "FFFF"},
    {"hex, 8", nHex, 8, false, 0xFFFFFFFF, "FFFFFFFF", "C0FFEE00"},
    {"binary, 4", nBinary, 4, false, 15, "1111", "1010"},
    {"binary, 8", nBinary, 8, false, 255, "11111111", "10000001"},
    {"binary, 18", nBinary, 18, false, 262143, "111111111111111111", "100000000000000001"},
};

// A rectangle: left, top, width, height.
struct Box {
  int x, y, width, height;
  friend bool operator==(const Box&, const Box&) = default;
};

// A spinner of the given size at 96 dots per inch: the button panel relative to the spinner's
// top-left corner, the buttons relative to the panel's. Three quarters of the height wide, each
// button half the height less one.
struct SpinnerGeometryCase {
  int width, height;
  Box panel, buttonInc, buttonDec;
};
inline constexpr SpinnerGeometryCase kSpinnerGeometryCases[] = {
    {100, 40, {70, 0, 30, 40}, {0, 0, 30, 19}, {0, 21, 30, 19}},
    {120, 27, {100, 0, 20, 27}, {0, 0, 20, 12}, {0, 15, 20, 12}},
    {61, 21, {46, 0, 15, 21}, {0, 0, 15, 9}, {0, 12, 15, 9}},
};

}  // namespace tessaly::testing
