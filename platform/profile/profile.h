// The three profile calls of the old desktop, with its semantics: sections and keys without regard to
// case, values trimmed and stripped of one pair of surrounding quotes, answers cut to the caller's
// buffer size, files rewritten with every other byte kept and new lines ended by CR LF. Every call
// sees the file as it is now (a write is seen by the next read, so are other programs' changes),
// though a file is read from disk only once per change.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// The file is a path text for platform/dosfs (a DOS path or a host path). A name without any separator
// or drive ("ob.ini") means that file in the Windows directory, as the old calls did.
std::string profileHostPath(std::string_view fileName);

// The value of key in section, or def when the file, the section or the key is missing (a key line
// without "=" counts as missing). The value is trimmed of blanks and tabs; when it then begins and ends
// with the same quote character (" or ') that pair is removed. def is trimmed at its end. The answer
// holds at most bufferSize - 1 characters (bufferSize <= 0 gives an empty text).
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    int bufferSize, std::string_view fileName);

// The value as a decimal integer: optional blanks, an optional sign and the leading digits ("12abc" is
// 12, "abc" is 0). def when the key is missing or its value is empty. Read whole as 32 bits.
long GetPrivateProfileInt(std::string_view section, std::string_view key, long def,
                          std::string_view fileName);

// Writes key=value into section, creating the file and the section when missing (a new section is added
// at the end, a new key after the last line of its section that is not blank). An existing key keeps its
// spelling and place; only its line is rewritten. value nullopt removes the key; key nullopt removes the
// whole section. Every other byte of the file stays as it was; written lines end in CR LF. The file is
// replaced through a new file renamed into place. False when the file could not be written.
bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, std::string_view fileName);

// Names of the sections, and of the keys of one section, in file order (first spelling of each).
std::vector<std::string> GetPrivateProfileSectionNames(std::string_view fileName);
std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view fileName);

// A file's text is kept only once the file has been unchanged this long (default 2 s, what the
// coarsest file times need to tell two changes apart); tests shorten it. Gives the time it replaces.
std::chrono::nanoseconds setSettleTime(std::chrono::nanoseconds time);
// How many times the calls have read a profile file from disk (for tests and measurements).
std::uint64_t fileReads();

}  // namespace profile
