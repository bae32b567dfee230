// Start-up of the main program: the one start-up sequence, the command-line rules and the canvas
// coordinate set-up. The per-file state reset is core/filestate.h; the fixed tables core/base/globals.h.
#pragma once

#include <functional>
#include <string>

// Entry of the program: hourglass, StartApplication, then the event loop. Returns the exit code.
int Main(int argc, char** argv);
// The start-up sequence; returns when the program is idle (false: start-up ended the program).
bool StartApplication(const std::string& commandLine);
// Refuses a second instance: "Application already running", then the program ends.
void CheckSingleInstance();
void InitCanvasMetrics();

// What a command line asks for.
struct CommandLineRequest {
    enum Action { Nothing, OpenAuthoringFile, OpenApplicationFile } action = Nothing;
    std::string base;       // upper-cased, as passed to OpenFile / OpenApplication
    std::string extension;  // upper-cased text after the "." that ends the base
    std::string appFile;    // the application file looked for (empty for an authoring-file extension)
};
// The command-line rules. The line is upper-cased, not trimmed; base and extension are split at the
// first "." of the last path component ("\" and a host path's "/" separate components); an extension
// STU, DBF or SCR opens the authoring file; anything else opens the application base + ".app" (in
// currentDir when the base has no directory) when appExists says it exists, else the authoring file.
CommandLineRequest ParseCommandLine(const std::string& commandLine, const std::string& currentDir,
                                    const std::function<bool(std::string&)>& appExists);
// Carries out the command line (step 19 of start-up).
void OpenCommandLine(const std::string& commandLine);

// Sizes the virtual display from the platform settings ([Display] of corvane.ini; 640 x 480 x 16).
void ConfigureDisplay();

// Ends the program at once with the exit code (start-up refusals, the end of ExitProgram).
[[noreturn]] void EndProgram(int exitCode);

// The help file set at start-up: gProgramDir + "\obwin.hlp".
extern std::string gHelpFile;
// The version text of the About box.
extern const char* const kVersionText;
