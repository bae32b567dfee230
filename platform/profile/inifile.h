// The profile-file text model shared by the profile calls and the drive map: a parsed view of the lines
// of an INI text (sections, keys, values) that edits one line at a time and gives back every other byte
// unchanged. No file access here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

class IniText {
public:
    IniText() = default;
    explicit IniText(std::string bytes);

    // Value of the first key of that name in the first section of that name (both without regard to
    // case), trimmed and with one pair of surrounding quotes removed; nothing when missing or when the
    // key's line has no "=".
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Sets, adds or (value nullopt) removes a key; removeSection drops the header and all its lines.
    void setValue(std::string_view section, std::string_view key, std::optional<std::string_view> value);
    void removeSection(std::string_view section);

    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    const std::string& bytes() const { return text_; }

private:
    struct Line {
        std::size_t begin = 0;      // offset of the first byte of the line
        std::size_t end = 0;        // offset after its content (before CR LF / LF)
        std::size_t next = 0;       // offset of the next line
        enum Kind { Other, Section, Key } kind = Other;
        std::string name;           // section or key name, trimmed
        std::optional<std::string> rawValue;  // text after "=", for keys
    };
    void parse();
    // Index of the header line of the first section of that name, or -1.
    long findSection(std::string_view section) const;
    // Index of the key line inside the section starting at header index, or -1.
    long findKey(long header, std::string_view key) const;
    // Index after the last line of the section (next header or end).
    long sectionEnd(long header) const;

    std::string text_;
    std::vector<Line> lines_;
};

// Trims blanks and tabs at both ends.
std::string trimBlanks(std::string_view text);
// True when both texts are equal ignoring ASCII case.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace profile
