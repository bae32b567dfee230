// The actions of the Menu, Run, Keyboard, Serial Port and Task Switch buttons: menu commands through
// the program's dispatchers, programs started from argument vectors (DOS programs through crpif.bat),
// the keyboard boxes laid over place windows, serial devices of the device table, and the activation
// of another program's window by title. Quit and Display Mode are in buttons.cpp.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QLineEdit;

// The menu commands a Menu button runs, filled by the program; an empty one does nothing. The print
// commands and most Screen and Image items come with their own subsystems; until then the program leaves
// them empty (Image item 0, Auto Show, toggles gAutoShow here when imageMenuCommand is empty).
struct MenuActionLinks {
    std::function<void()> printScreen, printReport, printImage;
    std::function<void(int index)> screenMenuCommand, imageMenuCommand;
};
MenuActionLinks& menuActionLinks();

void MenuAction();
void RunAction();
void KeyboardAction();
void SerialAction();
void TaskSwitchAction();

// Run: true when the 21 characters "This program requires" start at a byte position below 10,000
// (1-based) of the file's first bytes: a Windows program.
bool IsWindowsProgram(const std::string& bytes);

// One keyboard box: the place window's trimmed name, the instance of txtKeyboardWin on the canvas form,
// whether it was initialised on this showing of the screen, and its text.
struct KeyboardWindow {
    std::string name;
    int instance = 0;
    bool initialised = false;
    std::string text;
};
// The first gKeyboardWindowCount entries are the table (a file reset sets the count to 0).
extern std::vector<KeyboardWindow> gKeyboardWindows;
// Hides every box and marks it not initialised (every drawing of a screen).
void HideKeyboardWindows();
// The box of an instance on the current canvas form, loaded when it is not there; nullptr without canvas.
QLineEdit* KeyboardBox(int instance);
// The keyboard action's effect on a text: 1 put the parameter's first character, 2 a blank, 3 CR LF,
// 4 back space (a trailing line break as a whole; nothing on an empty text).
std::string EditKeyboardText(const std::string& text, int action, const std::string& parameter);
// A file name of a button: without a directory it lies in gFileDir; "\" or a host absolute path (and a
// drive) count as a directory.
std::string ButtonFilePath(const std::string& name);
