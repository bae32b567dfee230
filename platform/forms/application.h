// The forms run time's application object: the one Qt application, single-instance detection,
// the busy pointer, letting pending window messages run, the beep and the task title.
#pragma once

#include <string>

class QWidget;

namespace forms {

// Creates the one application object (call once, first thing in main); argc and argv must outlive it.
void initApplication(int& argc, char** argv);
bool haveApplication();
// Runs the event loop until quit(); returns the exit code.
int runEventLoop();
void quit(int exitCode = 0);

// Single instance: takes a per-user lock named after `name` for the lifetime of the process (or
// until releaseSingleInstance). False when another live process of this user holds it.
// The lock lives in the user's runtime folder and is keyed by the user's config folder, so a
// separate HOME / XDG_CONFIG_HOME (as tests use) is a separate user.
bool acquireSingleInstance(const std::string& name);
void releaseSingleInstance();

// Lets pending window messages (paints, input, timers) run once. Does nothing without an application.
void DoEvents();
// How many DoEvents calls are under way: 0 while the program is at rest in its event loop (or a
// modal dialog's), more while a step of its own lets messages run halfway.
int doEventsDepth();

// The system beep. beepCount() counts every call, so tests can see a refused command.
void Beep();
int beepCount();

// Mouse pointers as the forms run time numbers them.
enum class Pointer { Default = 0, Arrow = 1, Cross = 2, IBeam = 3, SizeAll = 5, SizeNESW = 6, SizeNS = 7,
                     SizeNWSE = 8, SizeWE = 9, UpArrow = 10, Hourglass = 11, NoDrop = 12 };

// The system-wide pointer (over every window of the program).
void setScreenPointer(Pointer p);
Pointer screenPointer();
// The pointer of one form or control (over that widget only).
void setFormPointer(QWidget* w, Pointer p);
Pointer formPointer(const QWidget* w);

// Milliseconds of a monotonic clock (the system's tick count), for timing events against each other.
long long tickCount();

// The program's title as the desktop shows it in task lists: the class name of the program's windows
// (set before the first window is shown). Window captions stay as the program sets them.
void setTaskTitle(const std::string& title);

}  // namespace forms
