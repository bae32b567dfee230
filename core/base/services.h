// Common services of the main program: the check after database calls, media command strings, DOS
// programs, the file directory, the device command strings of serial devices, and small helpers.
// The error log and the busy delay are in common/ (errorlog.h, delay.h), shared with the setup program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/delay.h"
#include "common/errorlog.h"
#include "common/fileutil.h"
#include "core/base/globals.h"  // gTerminating, gResult, gNameInput, gCancelled, gProgramDir, gFileDir

namespace forms {
class Timer;
}

// After a database call with its result: for a failure with a file-access error code (-120..-10) asks
// "General Disk Access Error #<code>!  Terminating Application!  Attempt to Save Data?" (Yes/No/Cancel,
// critical), logs "General Disk Access Error #<code>" and on Yes saves and ends, on No ends without
// saving, on Cancel returns. A failed save on Yes keeps the work copies, says so and ends.
void CheckDbError(int result);
// Where CheckDbError reads the database library's current error code. The default asks the database
// kit for the error code of gDbHandle; tests install their own.
using DbErrorCodeSource = std::function<int()>;
DbErrorCodeSource SetDbErrorCodeSource(DbErrorCodeSource source);

// Calls from the services into the file store and the program above them, installed by the program at
// start-up (tests install fakes). An empty one is left out.
struct ServiceLinks {
    std::function<bool()> saveFile;                // File > Save; true when the save completed
    std::function<void()> exitProgram;             // the one exit routine
    std::function<void()> clearChangeFlags;        // the open file's changes are dropped
    std::function<std::string()> workDirectory;    // where the work copies of the open file are
    std::function<void(int exitCode)> endProgram;  // ends the program at once
};
ServiceLinks& serviceLinks();
// Ends the program through serviceLinks().endProgram; when that is not installed or returns, the
// process ends here with the exit code.
[[noreturn]] void RequestProgramEnd(int exitCode);

// Sends a media command string (256-character reply buffer); an error gives the error's text instead of
// the reply. The answer is trimmed.
std::string SendMciCommand(const std::string& command);
// Window that receives the media devices' notifications (the canvas), set by the forms layer.
extern void* gMciCallbackWindow;

// Writes commandLine as the one line of gProgramDir + "\crpif.bat", makes gProgramDir current, runs the
// command line as an argument vector (minimised, with the focus) and waits for it while window messages
// run, then ChangeToFileDirectory. False when the program could not be started (error tells why).
bool RunDosProgram(const std::string& commandLine, std::string* error = nullptr);
// When the open file has permanent tables, makes gFileDir the current drive and directory.
void ChangeToFileDirectory();

// The characters a device command string stands for: blank-separated parts, a part in single quotes
// taken literally (an unclosed quote runs to the end of the text), any other part a decimal character
// code or, ending in H, a hexadecimal one (no number: code 0). A code above 255 is refused: the message
// "Invalid Character Code: <part>" is shown and the result is empty (ok false).
std::string DecodeCommandString(const std::string& text, bool* ok = nullptr);

// The Goto time-out restart, called on every mouse-down and key-down of the canvas: while the tools
// form's time-out timer runs, the time-out starts again (gTimeOutRemaining = gTimeOutValue, interval the
// smaller of 65535 and that). A stopped timer stays stopped.
void ResetTimeoutTimer();
// The tools form registers its tmrTimeOut here when it loads (nullptr when it unloads).
void SetTimeOutTimer(forms::Timer* tmrTimeOut);

// The Windows directory with a trailing "\".
std::string WindowsDirectory();

// True when kind is one of entries 1..22 of gButtonKinds (the hyperbuttons and extensions).
bool IsButtonKind(int kind);
// True for entries 12..23 (the Extensions menu kinds, the Place Window included).
bool IsExtensionKind(int kind);
// Stores four values into a rectangle record.
void SetRect4(RectRecord& rect, int left, int top, int right, int bottom);
