// Number and date pictures, the readers of typed numbers and dates, and the column match rule.
// Numbers are rounded on their shortest decimal spelling, so 1.005 under "0.00" shows 1.01.
#include "present/pictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/fileutil.h"
#include "core/fileset.h"

namespace {

// A non-negative decimal number as its digits and the position of the point within them:
// digits "1005", point 1 is 1.005; point may lie before the first digit or after the last.
struct Decimal {
    std::string digits;
    // A negative point stands for zeros after the decimal point: digits "5" with point -2 is
    // 0.005.
    int point = 0;
};

// The shortest spelling that reads back as the value, as digits and point.
Decimal decimalOf(double magnitude) {
    char buffer[64];
    // Without a format argument to_chars picks the shorter of fixed and exponent notation, so both
    // are parsed below: 1e+21 gives digits "1" and point 1 + 21 = 22.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    Decimal d;
    if (ec != std::errc()) return d;
    std::string text(buffer, end);
    int exponent = 0;
    if (const std::size_t e = text.find_first_of("eE"); e != std::string::npos) {
        exponent = std::atoi(text.c_str() + e + 1);
        text.resize(e);
    }
    const std::size_t dot = text.find('.');
    d.point = static_cast<int>(dot == std::string::npos ? text.size() : dot) + exponent;
    if (dot != std::string::npos) text.erase(dot, 1);
    d.digits = text;
    // Leading zeros carry no value.
    std::size_t lead = 0;
    while (lead + 1 < d.digits.size() && d.digits[lead] == '0') ++lead;
    // Each zero removed moves the point left by one, so the value stays the same: "0005" with
    // point 1 becomes "5" with point -2. The last digit is kept, so zero stays "0".
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    return d;
}

// The digit at position i (0 outside the digits).
int digitAt(const Decimal& d, int i) {
    // Answering 0 outside the digits lets roundDecimal pad on both sides without bounds checks of
    // its own.
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] - '0' : 0;
}

// Integer and fraction digits rounded to `decimals` places, halves away from zero.
void roundDecimal(const Decimal& d, int decimals, std::string& integer, std::string& fraction) {
    const int last = d.point + decimals;  // digits before this position are kept
    std::vector<int> kept;
    // Starting at a negative point brings in the zeros after the decimal point: 0.005 to three
    // places keeps 0, 0, 5 and yields the fraction "005".
    const int first = std::min(0, d.point);
    for (int i = first; i < last; ++i) kept.push_back(digitAt(d, i));
    int position = d.point - first;  // the point's index in kept
    // The first dropped digit alone decides. The digits carry no sign, so rounding up here means
    // away from zero for negative values too.
    if (digitAt(d, last) >= 5) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == 9) kept[static_cast<std::size_t>(i--)] = 0;
        if (i >= 0) ++kept[static_cast<std::size_t>(i)];
        else {
            // The carry ran through every kept digit, so the number gains one in front and the
            // point shifts: 9.996 to two places goes from 9, 9, 9 to "10" and "00".
            kept.insert(kept.begin(), 1);
            ++position;
        }
    }
    integer.clear();
    fraction.clear();
    for (int i = 0; i < static_cast<int>(kept.size()); ++i)
        (i < position ? integer : fraction) += static_cast<char>('0' + kept[static_cast<std::size_t>(i)]);
    // The integer part is left empty for results below one. FormatNumberPicture then pads it as
    // the picture asks, so 0.5 shows as ".50" under ".00" and "0.50" under "0.00".
    const std::size_t nonZero = integer.find_first_not_of('0');
    integer = nonZero == std::string::npos ? std::string() : integer.substr(nonZero);
}

// An empty string counts as zero too, which the empty integer part from roundDecimal relies on.
bool allZero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

std::string groupThousands(const std::string& digits) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "1234567" gets
        // one before the 2 and one before the 5.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

bool isPlaceholder(char c) { return c == '0' || c == '#' || c == '.' || c == ','; }

constexpr std::array<const char*, 12> kMonthNames{"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                                  "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// 1..12 for a full English month name or its first three letters (any case), else 0.
int monthOfName(const std::string& word) {
    const std::string w = UpperCase(word);
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        const std::string name = kMonthNames[i];
        // Only the full name or exactly three letters match, so "Sep" gives 9 but "Sept" gives 0.
        if (w == name || w == name.substr(0, 3)) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool allDigits(const std::string& s) {
    // The four-digit cap fits a year and keeps atoi well within int.
    return !s.empty() && s.size() <= 4 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

int daysInMonth(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month indexes the array, so callers must have checked that it is 1 to 12.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<std::string> dateText(int month, int day, const std::string& yearText) {
    int year = std::atoi(yearText.c_str());
    // It is the length of the text that decides, not its value: "05" becomes 1905, while "0005"
    // stays year 5.
    if (yearText.size() <= 2) year += 1900;
    // The month is tested before daysInMonth uses it as an index. The -1 that ReadTypedDate passes
    // for an unreadable month or day is turned away here as well.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(month, year))
        return std::nullopt;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year, month, day);
    return std::string(buffer);
}

}  // namespace

// Splits the picture into prefix, digit places, exponent and suffix, rounds the magnitude as
// decimal digits, and adds the sign last.
std::string FormatNumberPicture(double value, const std::string& picture) {
    const std::string pic = TrimBlanks(picture);
    if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    const std::size_t ePos = pic.find("E+") != std::string::npos ? pic.find("E+") : pic.find("E-");
    const bool scientific = ePos != std::string::npos;
    const std::string numberPart = scientific ? pic.substr(0, ePos) : pic;
    // Literals before the first placeholder and after the last stand for themselves ("$", "%").
    const std::size_t firstPlace = std::find_if(numberPart.begin(), numberPart.end(), isPlaceholder) - numberPart.begin();
    // A picture without placeholders is all prefix; the lower bound then keeps places and suffix
    // empty instead of counting the literals twice.
    std::size_t lastPlace = numberPart.size();
    while (lastPlace > firstPlace && !isPlaceholder(numberPart[lastPlace - 1])) --lastPlace;
    const std::string prefix = numberPart.substr(0, firstPlace);
    std::string suffix = numberPart.substr(lastPlace);
    const std::string places = numberPart.substr(firstPlace, lastPlace - firstPlace);
    const std::size_t dot = places.find('.');
    const std::string integerPlaces = places.substr(0, dot);
    int decimals = 0, minimumDigits = 0;
    // Only '0' counts, here and for the minimum integer digits; '#' reserves nothing. "#,##0.00"
    // therefore means two decimals, at least one integer digit, and grouping.
    if (dot != std::string::npos) decimals = static_cast<int>(std::count(places.begin() + dot + 1, places.end(), '0'));
    minimumDigits = static_cast<int>(std::count(integerPlaces.begin(), integerPlaces.end(), '0'));
    const bool grouped = integerPlaces.find(',') != std::string::npos;
    std::string exponentDigits;
    if (scientific) {
        const std::string tail = pic.substr(ePos + 2);
        std::size_t n = 0;
        while (n < tail.size() && (tail[n] == '0' || tail[n] == '#')) ++n;
        exponentDigits = tail.substr(0, n);
        suffix += tail.substr(n);
    }
    const bool percent = pic.find('%') != std::string::npos;

    Decimal d = decimalOf(std::fabs(value));
    // Moving the point multiplies by 100 without floating-point error: 0.285 becomes exactly 28.5
    // and shows as "29%" under "0%".
    if (percent) d.point += 2;
    int exponent = 0;
    std::string integer, fraction;
    if (scientific) {
        // Zero has no leading non-zero digit to normalise on, so it keeps exponent 0. Otherwise
        // one digit goes before the point: 1234 becomes 1.234 with exponent 3.
        if (!allZero(d.digits)) {
            exponent = d.point - 1;
            d.point = 1;
        }
        roundDecimal(d, decimals, integer, fraction);
        if (integer.size() > 1) {  // 9.99.. rounded up to 10: the next exponent
            ++exponent;
            // Rounding again from the original digits with the point one place further left turns
            // 9.996 into "1" and "00", shown as 1.00E+01 under "0.00E+00".
            d.point = 0;
            roundDecimal(d, decimals, integer, fraction);
        }
    } else {
        roundDecimal(d, decimals, integer, fraction);
    }
    // Judged after rounding, so -0.004 under "0.00" shows "0.00" without a minus sign.
    const bool zero = allZero(integer) && allZero(fraction);
    if (static_cast<int>(integer.size()) < std::max(minimumDigits, scientific ? 1 : 0))
        integer.insert(0, static_cast<std::size_t>(std::max(minimumDigits, scientific ? 1 : 0)) - integer.size(), '0');
    // Grouping follows the zero padding so that padded digits get commas too: 5 under "0,000"
    // shows "0,005".
    if (grouped) integer = groupThousands(integer);
    std::string out = prefix + integer;
    if (dot != std::string::npos && decimals > 0) out += "." + fraction;
    if (scientific) {
        std::string e = std::to_string(std::abs(exponent));
        const std::size_t width = std::max<std::size_t>(exponentDigits.size(), 2);
        if (e.size() < width) e.insert(0, width - e.size(), '0');
        out += std::string("E") + (exponent < 0 ? "-" : "+") + e;
    }
    out += suffix;
    // The sign goes before the prefix: -5 under "$0.00" shows "-$5.00".
    if (value < 0 && !zero) out.insert(0, "-");
    return out;
}

std::string FormatDatePicture(const std::string& yyyymmdd, const std::string& picture) {
    if (date4long(yyyymmdd) == 0) return {};  // a blank date shows nothing
    const std::string pic = TrimBlanks(picture);
    return date4format(yyyymmdd, pic.empty() ? "mm/dd/yy" : pic);
}

double ReadTypedNumber(const std::string& text, const std::string& picture) {
    const std::string s = NumericCharsOnly(text);
    // The longest leading number: sign, digits, point, digits, exponent.
    std::size_t i = 0, digits = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // Text without a digit, such as a lone sign or point, reads as zero, which the caller cannot
    // tell from a typed 0.
    if (digits == 0) return 0.0;
    std::size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t start = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        // The exponent counts only when a digit follows it; otherwise the number ends before the
        // 'e'.
        if (j > start) end = j;
    }
    double value = std::strtod(s.substr(0, end).c_str(), nullptr);
    // The picture decides, mirroring the two-place shift in FormatNumberPicture: 50 typed under
    // "0%" is returned as 0.5.
    if (picture.find('%') != std::string::npos) value /= 100.0;
    return value;
}

std::optional<std::string> ReadTypedDate(const std::string& text, bool sixDigits) {
    const std::string t = TrimBlanks(text);
    // Blank input is an accepted empty date, distinct from the nullopt returned for text that
    // cannot be read as one.
    if (t.empty()) return std::string();
    if (sixDigits && t.size() == 6 && t.find_first_of("/-") == std::string::npos &&
        std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return dateText(std::atoi(t.substr(0, 2).c_str()), std::atoi(t.substr(2, 2).c_str()), t.substr(4, 2));
    std::vector<std::string> parts;
    std::string part;
    // The added slash closes the last part. Empty parts are skipped, so "July 4, 1999" splits into
    // three despite the comma and space together.
    for (char c : t + "/") {
        if (c == '/' || c == '-' || c == ' ' || c == ',') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    const auto number = [](const std::string& s) { return allDigits(s) && s.size() <= 2 ? std::atoi(s.c_str()) : -1; };
    if (parts.size() == 3) {
        if (!allDigits(parts[2])) return std::nullopt;
        // A month name may stand first or second; with numbers alone the month comes first, so
        // 7/4/1999 gives 19990704.
        if (const int m = monthOfName(parts[0])) return dateText(m, number(parts[1]), parts[2]);
        if (const int m = monthOfName(parts[1])) return dateText(m, number(parts[0]), parts[2]);
        return dateText(number(parts[0]), number(parts[1]), parts[2]);
    }
    if (parts.size() == 2 && allDigits(parts[1]) && parts[1].size() != 1 && parts[1].size() != 3) {
        // Month and year alone mean the first of that month: "7/99" gives 19990701.
        const int m = monthOfName(parts[0]) ? monthOfName(parts[0]) : number(parts[0]);
        return dateText(m, 1, parts[1]);
    }
    return std::nullopt;
}

int DataFieldValueKind(const ObjectRecord& field) {
    const char c = field.options.empty() ? ' ' : field.options[0];
    // The first option character holds the kind: 1 number, 2 text, 3 date, as FolderColumnMatches
    // reads them. Anything else, or no options, gives 0, which matches no column.
    return c >= '1' && c <= '3' ? c - '0' : 0;
}

bool FolderColumnMatches(Field4 column, const ObjectRecord& field) {
    if (!column) return false;
    const int width = field.commonN[1];
    switch (DataFieldValueKind(field)) {
    case 2: return f4type(column) == 'C' && f4len_v(column) == width;
    case 1:
        // A wider number field is compared as 19, so width 25 matches a 19-wide column. The
        // decimals must equal those of the field's picture.
        return f4type(column) == 'N' && f4len_v(column) == std::min(width, 19) &&
               f4decimals(column) == DecimalPlaces(TrimBlanks(field.commonC[0]));
    case 3: return f4type(column) == 'D' && f4len_v(column) == 8;
    default: return false;
    }
}

std::string FormatColumnValue(Field4 column, const std::string& picture) {
    const std::string pic = TrimBlanks(picture);
    // The column's own type chooses the format. Types other than 'C' and 'N' are treated as dates,
    // and the column must not be null, since it is not tested here.
    switch (f4type(column)) {
    case 'C': return TrimBlanks(FieldText(column));
    case 'N': return pic.empty() ? TrimBlanks(FieldText(column)) : TrimBlanks(FormatNumberPicture(f4double(column), pic));
    default: return TrimBlanks(FormatDatePicture(FieldText(column), pic));
    }
}
