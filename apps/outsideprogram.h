// The outside programs of the DOS output, rtbind and glyphgen: started from an argument vector with
// the program directory current (their command line still recorded in crpif.bat) and waited for while
// window messages run. Tests install a runner of their own.
#pragma once

#include <functional>
#include <string>
#include <vector>

// program: the DOS name ("rtbind.exe", "glyphgen"); arguments as the program receives them.
// The result is the program's exit code, or -1 when it could not be started.
using OutsideProgramRunner = std::function<int(const std::string& program, const std::vector<std::string>& arguments)>;

// Runs the program through the runner in force (at first the real one below).
int RunOutsideProgram(const std::string& program, const std::vector<std::string>& arguments);
// Installs a runner (an empty one: the real one); returns the one it replaces.
OutsideProgramRunner SetOutsideProgramRunner(OutsideProgramRunner runner);

// The real runner: writes the command line into gProgramDir\crpif.bat, makes the program directory
// current, starts the program's counterpart ([Programs] in corvane.ini) or the program of that name in
// the program directory, and waits for it. The program directory stays current.
int StartOutsideProgram(const std::string& program, const std::vector<std::string>& arguments);
// The command line recorded for a run: the words joined by blanks, a word with blanks in double quotes.
std::string OutsideCommandLine(const std::string& program, const std::vector<std::string>& arguments);
