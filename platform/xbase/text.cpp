// Number, date and text helpers of the xBase engine: field number formatting, VAL/STR, Julian days, numeric keys
// and the date pictures of the kit's date4 operations.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/xbase/engine.h"

namespace xbase::text {

// The result fills exactly width characters, right-aligned: 3.14159 with width 8 and 2 decimals
// gives four spaces and "3.14". On false, for arguments out of range, NaN, infinity or a text
// wider than width, out keeps its old content, so str can try again with the same string.
bool formatNumber(double value, int width, int decimals, std::string& out) {
    if (width <= 0 || width > 255 || decimals < 0 || decimals > 30 || !std::isfinite(value)) return false;
    // Halves round away from zero (also where the binary value sits just below the half).
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    // From 1e15 on the scaled value has hardly any fraction bits left to round, so it goes to
    // printf as it is. The same limit keeps the cast to long long below in range.
    if (std::fabs(scaled) < 1e15) {
        double whole = std::trunc(scaled);
        double frac = std::fabs(scaled - whole);
        // The 1e-7 tolerance catches halves that binary cannot hold: 1.005 * 100 comes out just
        // under 100.5, its fraction still exceeds 0.4999999, and the result is 1.01 where printf
        // alone would give 1.00.
        double rounded = frac > 0.5 - 1e-7 ? whole + (scaled < 0 ? -1 : 1) : whole;
        value = rounded / scale;
    }
    // The largest double has 309 integer digits; with a sign, the point and 30 decimals that makes
    // 341 characters, which fits.
    char buf[400];
    int n;
    if (std::fabs(scaled) < 1e15 && value == std::trunc(value)) {  // whole numbers without printf
        long long whole = static_cast<long long>(value);
        char* end = buf + 64;
        char* p = end;
        unsigned long long u = whole < 0 ? 0ull - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
        // Digits are produced from the last to the first, so they are written backwards from end
        // and moved to the front afterwards. The do-while writes one "0" for a zero value.
        do { *--p = static_cast<char>('0' + u % 10); u /= 10; } while (u);
        if (whole < 0) *--p = '-';
        n = static_cast<int>(end - p);
        std::memmove(buf, p, static_cast<size_t>(n));
        if (decimals > 0) {
            buf[n++] = '.';
            for (int i = 0; i < decimals; ++i) buf[n++] = '0';
        }
    } else {
        n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    }
    if (n < 0 || n >= static_cast<int>(sizeof buf)) return false;
    std::string s(buf, static_cast<size_t>(n));
    if (s == "-0" || (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)) s.erase(0, 1);
    if (static_cast<int>(s.size()) > width) return false;
    out.assign(static_cast<size_t>(width) - s.size(), ' ');
    out += s;
    return true;
}

// Always returns a text, unlike formatNumber. 1234.5 with width 5 and 2 decimals needs seven
// characters, so it is retried without decimals and gives " 1235", rounded and not cut; with width
// 3 it gives "***". More than 30 decimals are refused by formatNumber and also end in the integer
// form.
std::string str(double value, int width, int decimals) {
    if (width <= 0) width = 10;
    if (width > 255) width = 255;
    if (decimals < 0) decimals = 0;
    if (decimals > width) decimals = width;
    std::string out;
    if (formatNumber(value, width, decimals, out)) return out;
    // Too wide with its decimals: xBase keeps the integer part when it fits.
    if (decimals > 0 && formatNumber(value, width, 0, out)) return out;
    // NaN and infinity end here too, because formatNumber refuses them at both attempts.
    return std::string(static_cast<size_t>(width), '*');
}

// Reads the longest numeric start of the text and ignores the rest: "12.5abc" gives 12.5, "abc"
// gives 0. The accepted characters are copied first, since a string_view need not end in a zero
// byte and strtod by itself would also take hexadecimal, "inf" and "nan".
double parseNumber(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    std::string digits;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) digits += t[i++];
    bool any = false, dot = false;
    while (i < t.size()) {
        char c = t[i];
        if (std::isdigit(static_cast<unsigned char>(c))) { digits += c; any = true; }
        else if (c == '.' && !dot) { digits += c; dot = true; }
        else break;
        ++i;
    }
    if (!any) return 0;
    // An exponent counts only when a digit follows it, so "5e" and "5e+" both read as 5.
    if (i + 1 < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < t.size() && (t[j] == '-' || t[j] == '+')) exp += t[j++];
        bool expDigits = false;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])) && exp.size() < 6) {
            exp += t[j++];
            expDigits = true;
        }
        if (expDigits) digits += exp;
    }
    double v = std::strtod(digits.c_str(), nullptr);
    // An overflow such as "1e400" becomes infinity in strtod and is returned as 0.
    return std::isfinite(v) ? v : 0;
}

static bool digits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

// Returns 0 for anything that is not a real calendar date, which the date functions below use as
// their validity test. Characters after the eighth are ignored. "20000101" gives 2451545.
long julianDay(std::string_view d) {
    if (d.size() < 8 || !digits(d.substr(0, 8))) return 0;
    int y = std::atoi(std::string(d.substr(0, 4)).c_str());
    int m = std::atoi(std::string(d.substr(4, 2)).c_str());
    int day = std::atoi(std::string(d.substr(6, 2)).c_str());
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || day < 1 || day > mdays[m - 1]) return 0;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && day == 29 && !leap) return 0;
    // The year is counted from March, so a leap day falls at its end: January and February become
    // months 10 and 11 of the year before. (153 * mm + 2) / 5 is then the number of days before
    // the month, 0 for March, 31 for April and 306 for January.
    long a = (14 - m) / 12;
    long yy = y + 4800 - a;
    long mm = m + 12 * a - 3;
    return day + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// Inverse of julianDay; numbers of 0 or less and years outside 1 to 9999 give eight blanks, the
// form of an empty date.
std::string fromJulianDay(long jd) {
    if (jd <= 0) return std::string(8, ' ');
    long a = jd + 32044;
    // Peels off centuries first (146097 days in 400 years), then years (1461 days in four), then
    // months counted from March. 2451545 gives b = 67, d = 99 and m = 10, which the last lines
    // turn back into 1 January 2000.
    long b = (4 * a + 3) / 146097;
    long c = a - 146097 * b / 4;
    long d = (4 * c + 3) / 1461;
    long e = c - 1461 * d / 4;
    long m = (5 * e + 2) / 153;
    long day = e - (153 * m + 2) / 5 + 1;
    long month = m + 3 - 12 * (m / 10);
    long year = 100 * b + d - 4800 + m / 10;
    if (year < 1 || year > 9999) return std::string(8, ' ');
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04ld%02ld%02ld", year, month, day);
    return buf;
}

// Changes a to z only, whatever the locale; bytes above 127 stay as they are.
std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Zero bytes at the end go as well as blanks, whereas trimLeft removes blanks only.
std::string trimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return std::string(s.substr(0, n));
}

std::string trimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace xbase::text

namespace xbase {

std::string numericKey(double value) {
    if (value == 0) value = 0;  // -0 sorts as 0
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    if (bits & 0x8000000000000000ull) bits = ~bits;
    else bits |= 0x8000000000000000ull;
    std::string key(8, '\0');
    for (int i = 0; i < 8; ++i) key[static_cast<size_t>(i)] = static_cast<char>((bits >> (56 - 8 * i)) & 0xff);
    return key;
}

// Four-byte counterpart of numericKey: the fraction is cut off, and flipping the sign bit puts
// negatives first, -1 as 7F FF FF FF before 0 as 80 00 00 00. NaN and both infinities become 0,
// not a limit.
std::string integerKey(double value) {
    // The clamp must come before the cast, as converting a double outside the int32 range is
    // undefined.
    double clamped = std::max(-2147483648.0, std::min(2147483647.0, std::isfinite(value) ? value : 0.0));
    auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped)) ^ 0x80000000u;
    std::string k(4, '\0');
    for (int i = 0; i < 4; ++i) k[static_cast<size_t>(i)] = static_cast<char>((u >> (24 - 8 * i)) & 0xff);
    return k;
}

// Undoes numericKey: a set top bit marks a value that is not negative. A key of another length
// gives 0, which cannot be told from the key of a real zero.
double numericKeyValue(std::string_view key) {
    if (key.size() != 8) return 0;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<unsigned char>(key[static_cast<size_t>(i)]);
    if (bits & 0x8000000000000000ull) bits &= ~0x8000000000000000ull;
    else bits = ~bits;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

}  // namespace xbase

// ---- date4 operations ----------------------------------------------------------------------------------------

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Splits a picture into runs of one letter (m, d, y, c; any case) and literal characters.
struct PictureItem {
    char letter;  // 0 for a literal
    int count;
    char literal;
};

// "MM/DD/CCYY" becomes m2, "/", d2, "/", c2, y2. Letters are stored in lower case, while literals
// keep their case and get one item each.
std::vector<PictureItem> splitPicture(std::string_view picture) {
    std::vector<PictureItem> items;
    for (size_t i = 0; i < picture.size();) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(picture[i])));
        if (c == 'm' || c == 'd' || c == 'y' || c == 'c') {
            size_t j = i;
            while (j < picture.size() && std::tolower(static_cast<unsigned char>(picture[j])) == c) ++j;
            items.push_back({c, static_cast<int>(j - i), 0});
            i = j;
        } else {
            items.push_back({0, 1, picture[i]});
            ++i;
        }
    }
    return items;
}

}  // namespace

// "20240305" with "mmm d, ccyy" gives "Mar 5, 2024": c prints the century and y the rest of the
// year.
std::string date4format(std::string_view date, std::string_view picture) {
    if (picture.empty()) picture = "mm/dd/yy";
    bool blank = xbase::text::julianDay(date) == 0;
    int y = 0, m = 1, d = 1;
    if (!blank) {
        y = std::atoi(std::string(date.substr(0, 4)).c_str());
        m = std::atoi(std::string(date.substr(4, 2)).c_str());
        d = std::atoi(std::string(date.substr(6, 2)).c_str());
    }
    std::string out;
    char buf[32];
    for (const auto& it : splitPicture(picture)) {
        if (it.letter == 0) { out += it.literal; continue; }
        // Without a valid date the letters turn into blanks and the literals stay, so the
        // separators still show. A month name takes three blanks however long its run is.
        if (blank) { out.append(static_cast<size_t>(it.letter == 'm' && it.count >= 3 ? 3 : it.count), ' '); continue; }
        switch (it.letter) {
        case 'm':
            if (it.count == 1) std::snprintf(buf, sizeof buf, "%d", m);
            else if (it.count == 2) std::snprintf(buf, sizeof buf, "%02d", m);
            else if (it.count == 3) std::snprintf(buf, sizeof buf, "%.3s", kMonths[m - 1]);
            else std::snprintf(buf, sizeof buf, "%s", kMonths[m - 1]);
            break;
        case 'd':
            std::snprintf(buf, sizeof buf, it.count == 1 ? "%d" : "%02d", d);
            break;
        case 'c':
            std::snprintf(buf, sizeof buf, "%02d", y / 100);
            break;
        default:  // y
            if (it.count >= 4) std::snprintf(buf, sizeof buf, "%04d", y);
            else std::snprintf(buf, sizeof buf, "%02d", y % 100);
            break;
        }
        out += buf;
    }
    return out;
}

// Reads the text along the picture and returns YYYYMMDD, or eight blanks when a part is missing or
// the date does not exist. "3/5/99" with the default picture gives "19990305".
std::string date4init(std::string_view textIn, std::string_view picture) {
    if (picture.empty()) picture = "mm/dd/yy";
    std::string t(textIn);
    // -1 marks a part not yet read. The day starts at 1, so a picture without d gives the first of
    // the month.
    int y = -1, m = -1, d = 1, century = -1;
    bool twoDigitYear = false;
    size_t pos = 0;
    auto readNumber = [&](int maxDigits, int& out) {
        while (pos < t.size() && t[pos] == ' ') ++pos;
        size_t start = pos;
        while (pos < t.size() && pos - start < static_cast<size_t>(maxDigits) &&
               std::isdigit(static_cast<unsigned char>(t[pos])))
            ++pos;
        if (pos == start) return false;
        out = std::atoi(t.substr(start, pos - start).c_str());
        return true;
    };
    for (const auto& it : splitPicture(picture)) {
        if (it.letter == 0) {
            // A separator missing from the text is no error: "030599" is read by "mm/dd/yy" as
            // well, because each number stops at its two digits.
            if (pos < t.size() && t[pos] == it.literal) ++pos;
            continue;
        }
        if (it.letter == 'm' && it.count >= 3) {
            while (pos < t.size() && t[pos] == ' ') ++pos;
            size_t start = pos;
            while (pos < t.size() && std::isalpha(static_cast<unsigned char>(t[pos]))) ++pos;
            std::string word = t.substr(start, pos - start);
            if (word.size() < 3) return std::string(8, ' ');
            // Three letters are enough to tell the twelve names apart, and longer beginnings match
            // too: "Sept" gives 9.
            for (int i = 0; i < 12; ++i)
                if (xbase::text::iequals(word, std::string_view(kMonths[i]).substr(0, word.size()))) m = i + 1;
            if (m < 0) return std::string(8, ' ');
            continue;
        }
        int v = 0;
        int maxDigits = it.letter == 'y' ? (it.count >= 4 ? 4 : 2) : 2;
        if (!readNumber(maxDigits, v)) return std::string(8, ' ');
        if (it.letter == 'm') m = v;
        else if (it.letter == 'd') d = v;
        else if (it.letter == 'c') century = v;
        else { y = v; twoDigitYear = it.count < 4; }
    }
    if (y < 0 || m < 0) return std::string(8, ' ');
    // Without a c in the picture the century is 19, so 24 becomes 1924; "ccyy" with "2024" keeps
    // 20.
    if (twoDigitYear) y += (century >= 0 ? century : 19) * 100;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    if (xbase::text::julianDay(buf) == 0) return std::string(8, ' ');
    return buf;
}

long date4long(std::string_view date) { return xbase::text::julianDay(date); }
