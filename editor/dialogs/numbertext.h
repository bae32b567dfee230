// The number texts of the property dialogs: the numeric value of a typed text, times shown in seconds
// with the picture "0.0##", seconds back to whole milliseconds, and the destination keywords of the
// Goto dialog ("<Next>" and its kin).
#pragma once

#include <cstdint>
#include <string>

// The value of the number a text begins with, as the old Val() reads it: blanks anywhere are passed
// over, then an optional sign, digits with at most one ".", and an exponent (E or D); anything else ends
// the number. No number gives 0; the result is always finite.
double NumericValue(const std::string& text);

// value with one to three decimals, rounded half away from zero ("0.0##": 1.5, 0.0, 1.235, -2.25).
std::string FormatSeconds(double value);
// milliseconds / 1000 under the same picture (1500 -> "1.5", 0 -> "0.0").
std::string MillisecondsText(std::int64_t milliseconds);
// The numeric value of a seconds text times 1000, rounded to whole milliseconds, kept within
// 0..kMaxDelayMilliseconds (an empty text gives 0).
std::int32_t TextToMilliseconds(const std::string& secondsText);

// Delays and time-outs are capped at 99,999.99 seconds.
constexpr double kMaxDelaySeconds = 99999.99;
constexpr std::int32_t kMaxDelayMilliseconds = 99999990;

// A destination folder or screen text: one of the four keywords, or a name (trimmed).
enum class DestinationWord { Name, First, Last, Next, Previous };
struct DestinationText {
    DestinationWord word = DestinationWord::Name;
    std::string text;  // for Name the trimmed text; for a keyword its word in capitals
};
// A text that begins with "<" and ends with ">" stands for the word between them in capitals
// ("<Next>" is NEXT); every other text only for itself, trimmed.
DestinationText ParseDestination(const std::string& text);
