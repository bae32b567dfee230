// Starting other programs from an argument vector (never through a shell), with a window state, and
// waiting for them while the caller's events run; the Linux counterparts of the outside programs the
// old system started (DOS programs, the DOS shell, the sound recorder) come from the settings file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace process {

// What the old program start asked of the new window:
//   Normal                        the program's window comes up as the program makes it;
//   Maximized, Minimized          the program's first top-level window (found by its _NET_WM_PID) is
//                                 given that state when it appears (windows.h);
//   Hidden                        the program starts without a terminal: its standard input, output
//                                 and error are /dev/null.
// takeFocus false: right after the start the focus hook runs, so that the caller's window takes the
// focus back (the old "without the focus").
enum class WindowState { Normal, Minimized, Maximized, Hidden };

struct StartRequest {
    std::vector<std::string> argv;   // argv[0]: a host or DOS path, or a name searched in PATH
    WindowState state = WindowState::Normal;
    bool takeFocus = true;
    std::string workingDirectory;    // host or DOS path; empty: the current directory
};

// A started program; 0 means none.
using ProcessId = std::int64_t;

// Starts the program. 0 when it could not be started (lastError() tells why).
ProcessId startProgram(const StartRequest& request);
// True while the program has not ended (the old "module usage above 0").
bool isRunning(ProcessId id);
// Waits until the program has ended, calling pump between polls (about every 10 ms). With no pump,
// QCoreApplication::processEvents runs when an application object exists. Returns the exit code
// (128 + signal when killed, -1 for an unknown id).
int waitForExit(ProcessId id, const std::function<void()>& pump = {});

// Called after a start that should not take the focus, so that the caller's window can take it back.
void setFocusHook(std::function<void()> hook);

// Splits a command line into words at blanks; a double-quoted run is one word (quotes removed). Nothing
// else is interpreted: no variables, redirections or other shell characters.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// The argument vector of an outside program's counterpart from [Programs] of the platform settings
// file (dosfs::configFile), split by splitCommandLine. Names are case-insensitive keys; the built-in
// defaults are Terminal = "x-terminal-emulator", and SoundRecorder and SoundRec = the program soundrec in
// the program directory. Empty when the key is missing and has no default.
std::vector<std::string> programCounterpart(std::string_view name);

// Runs a DOS command line ("RTBIND.EXE C:\MASTER\DEMO.API DEMO 1 1"): its words as an argument vector.
// The program word is looked up as a counterpart ([Programs] key = its name without directory and
// extension, e.g. "rtbind"), else taken as a path (resolved through dosfs, tried as given and without a
// .EXE, .COM or .BAT extension) that must be an executable host file; a bare name is also searched in
// PATH. Other words that hold a "\" or a drive ("C:") are passed as host paths. Starts it in
// workingDirectory and waits while pump runs. Returns the exit code, or -1 when it could not be
// started (lastError() tells why).
int runDosCommandLine(std::string_view commandLine, std::string_view workingDirectory, WindowState state,
                      bool takeFocus, const std::function<void()>& pump = {});
// The host file a program word of a command line names, as the DOS runner looks for it: as spelled,
// else without a .EXE, .COM or .BAT extension ("C:\CORVANE\DEVPREP.EXE" is the program devprep there).
// Empty when neither is a file.
std::string programFile(std::string_view word);
// The argument vector runDosCommandLine would start; empty when no program is found.
std::vector<std::string> dosCommandArguments(std::string_view commandLine);

const std::string& lastError();

}  // namespace process
