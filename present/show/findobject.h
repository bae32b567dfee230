// Window objects that button actions look up by name on the current screen, and the way back to the
// button: an action remembers the button's row, makes a window current to read its rectangle, and
// returns to the button on every path.
#pragma once

#include <cstdint>
#include <string>

// kindFilter: a kind code, -1 any button kind, 0 any kind. The first entry of the screen object list
// (drawing order) whose trimmed name equals the trimmed name, ignoring case, and whose kind passes
// becomes the current object and list entry; true when found. Not found: the current row is reloaded.
// Only the current screen's list is searched.
bool FindObjectOnScreen(const std::string& name, int kindFilter);

// Remembers the current row of the objects table; the destructor goes back to it and reloads it.
class ButtonRowGuard {
public:
    ButtonRowGuard();
    ~ButtonRowGuard();
    ButtonRowGuard(const ButtonRowGuard&) = delete;
    ButtonRowGuard& operator=(const ButtonRowGuard&) = delete;
    // Back to the button now (the destructor does it again, harmlessly).
    void restore();

private:
    std::int32_t recno_;
    int listIndex_;
};

// The character at position n (1-based) of the object's option characters, or '\0'.
char OptionDigit(const std::string& options, int n);
