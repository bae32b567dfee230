// Profile-file text model: parses the lines of an INI text once, answers lookups from that view and
// edits the text one line at a time, leaving every byte it does not edit as it was.
#include "platform/profile/inifile.h"

#include <cctype>

namespace profile {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only A to Z are folded, whatever the locale; bytes above 127 compare exactly, so accented
// letters of either case stay different.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Lines written by setValue end this way even in a file whose other lines end in a bare LF.
const char* const kLineEnd = "\r\n";

// What ends the last line of a text that has no line feed at its end: LF after a lone CR, else CR LF.
const char* lineEndAfter(const std::string& text) { return (!text.empty() && text.back() == '\r') ? "\n" : kLineEnd; }

}  // namespace

// A text of blanks only gives an empty string: the first loop runs b up to e and the second then
// stops at once.
std::string trimBlanks(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

IniText::IniText(std::string bytes) : text_(std::move(bytes)) { parse(); }

// Rebuilds every line record from text_. The records hold offsets into text_, so each edit must
// end with a parse before any lookup. For "[A]\r\nk=v" the records are begin 0, end 3, next 5,
// then begin 5, end 8, next 8.
void IniText::parse() {
    lines_.clear();
    std::size_t pos = 0;
    const std::size_t size = text_.size();
    while (pos < size) {
        Line line;
        line.begin = pos;
        std::size_t lf = text_.find('\n', pos);
        std::size_t end = (lf == std::string::npos) ? size : lf;
        line.next = (lf == std::string::npos) ? size : lf + 1;
        // Drops one CR, also a lone one at the end of the text; the end > pos test keeps an empty
        // line from taking a byte of the line before.
        if (end > pos && text_[end - 1] == '\r') --end;
        line.end = end;

        std::size_t c = pos;
        // A byte-order mark at the very start is not part of the first line's content.
        if (pos == 0 && size >= 3 && (unsigned char)text_[0] == 0xEF && (unsigned char)text_[1] == 0xBB &&
            (unsigned char)text_[2] == 0xBF)
            c = std::min<std::size_t>(3, end);
        while (c < end && isBlank(text_[c])) ++c;
        std::string_view content(text_.data() + c, end - c);
        if (content.empty() || content[0] == ';') {
            line.kind = Line::Other;
        } else if (content[0] == '[') {
            line.kind = Line::Section;
            std::size_t close = content.find(']');
            // The count is close - 1 because the view starts after the bracket. Without a closing
            // bracket the rest of the line is the name; text after the bracket is ignored.
            std::string_view inner = content.substr(1, close == std::string_view::npos ? std::string_view::npos
                                                                                       : close - 1);
            line.name = trimBlanks(inner);
        } else {
            line.kind = Line::Key;
            // The first "=" splits the line, so "a=b=c" is key a with the value "b=c".
            std::size_t eq = content.find('=');
            if (eq == std::string_view::npos) {
                // rawValue stays unset here, which lets value() tell "key" from "key=": the first
                // is missing, the second empty.
                line.name = trimBlanks(content);
            } else {
                line.name = trimBlanks(content.substr(0, eq));
                line.rawValue = std::string(content.substr(eq + 1));
            }
        }
        lines_.push_back(std::move(line));
        // Read from the stored record, since line has been moved from. next always lies past pos,
        // so the loop ends.
        pos = lines_.back().next;
    }
}

long IniText::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && equalsNoCase(lines_[i].name, section)) return long(i);
    return -1;
}

// header must be a valid index, not -1. For the last section the result is lines_.size(), so
// callers check it before indexing.
long IniText::sectionEnd(long header) const {
    std::size_t i = std::size_t(header) + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section) ++i;
    return long(i);
}

long IniText::findKey(long header, std::string_view key) const {
    long end = sectionEnd(header);
    for (long i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Key && equalsNoCase(lines_[i].name, key)) return i;
    return -1;
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
    long header = findSection(section);
    if (header < 0) return std::nullopt;
    long k = findKey(header, key);
    if (k < 0 || !lines_[k].rawValue) return std::nullopt;
    // Trimming comes before the quote test, so blanks outside the quotes go and those inside stay.
    // The size test below keeps a lone quote character as it is.
    std::string v = trimBlanks(*lines_[k].rawValue);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// The texts are written as given; WritePrivateProfileString refuses line breaks and other
// structure-breaking characters before calling this.
void IniText::setValue(std::string_view section, std::string_view key, std::optional<std::string_view> value) {
    long header = findSection(section);
    if (header < 0) {
        if (!value) return;
        std::string add;
        if (!text_.empty()) {
            if (text_.back() != '\n') add += lineEndAfter(text_);
            // One blank line between the last section and the new one.
            else if (!lines_.empty() && lines_.back().end > lines_.back().begin) add += kLineEnd;
        }
        add += "[" + std::string(section) + "]" + kLineEnd + std::string(key) + "=" + std::string(*value) + kLineEnd;
        text_ += add;
        parse();
        return;
    }
    long k = findKey(header, key);
    if (k >= 0) {
        const Line& line = lines_[k];
        if (!value) {
            // Erasing up to next takes the line end too. Only the first of duplicate keys goes, so
            // a later one then becomes the value found.
            text_.erase(line.begin, line.next - line.begin);
        } else {
            // Indentation and blanks around "=" are not kept: "  a = old ; x" set to new becomes
            // "a=new". The string is complete before text_ changes.
            std::string replacement = line.name + "=" + std::string(*value) + kLineEnd;
            text_.replace(line.begin, line.next - line.begin, replacement);
        }
        parse();
        return;
    }
    if (!value) return;
    // After the last line of the section that is not blank (the header at least).
    long end = sectionEnd(header);
    // Comment lines count as not blank, so a new key lands below a trailing comment but above the
    // blank lines that separate the next section.
    long last = header;
    for (long i = header + 1; i < end; ++i)
        if (lines_[i].end > lines_[i].begin && trimBlanks(std::string_view(text_).substr(
                                                    lines_[i].begin, lines_[i].end - lines_[i].begin)) != "")
            last = i;
    const Line& after = lines_[last];
    std::string insert;
    if (after.next == text_.size() && text_.back() != '\n') insert += lineEndAfter(text_);  // last line, unended
    insert += std::string(key) + "=" + std::string(*value) + kLineEnd;
    text_.insert(after.next, insert);
    parse();
}

void IniText::removeSection(std::string_view section) {
    long header = findSection(section);
    if (header < 0) return;
    long end = sectionEnd(header);
    std::size_t from = lines_[header].begin;
    // Comments standing just above the next header belong to the removed section and go with it.
    std::size_t to = (std::size_t(end) < lines_.size()) ? lines_[end].begin : text_.size();
    text_.erase(from, to - from);
    parse();
}

std::vector<std::string> IniText::sectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind != Line::Section) continue;
        bool seen = false;
        for (const std::string& n : names) seen = seen || equalsNoCase(n, line.name);
        if (!seen) names.push_back(line.name);
    }
    return names;
}

// Lists keys without "=" as well, though value() finds nothing for them. A missing section and one
// without keys both give an empty list.
std::vector<std::string> IniText::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    long header = findSection(section);
    if (header < 0) return names;
    long end = sectionEnd(header);
    for (long i = header + 1; i < end; ++i) {
        if (lines_[i].kind != Line::Key) continue;
        bool seen = false;
        for (const std::string& n : names) seen = seen || equalsNoCase(n, lines_[i].name);
        if (!seen) names.push_back(lines_[i].name);
    }
    return names;
}

}  // namespace profile
