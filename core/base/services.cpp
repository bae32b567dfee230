// Common services: the check after database calls with its disk-error question, media command strings
// through the registered interpreter, DOS programs run from an argument vector, the file directory,
// and the decoding of device command strings.
#include "core/base/services.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/timer.h"
#include "platform/process/mci.h"
#include "platform/process/process.h"
#include "platform/xbase/kit.h"

void* gMciCallbackWindow = nullptr;

namespace {

forms::Timer* gTimeOutTimer = nullptr;

DbErrorCodeSource& errorCodeSource() {
    static DbErrorCodeSource source = [] { return code4errorcode(gDbHandle); };
    return source;
}

bool isFileAccessError(int code) { return code >= -120 && code <= -10; }

// The leading digits of text in the base (16: 0-9 A-F), as the old Val did; 0 when there are none.
long leadingNumber(const std::string& text, int base) {
    long value = 0;
    for (char c : text) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (base == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) break;
        value = value * base + d;
        if (value > 0xFFFFFF) break;  // far past any character code; stop before overflowing
    }
    return value;
}

}  // namespace

ServiceLinks& serviceLinks() {
    static ServiceLinks links;
    return links;
}

void RequestProgramEnd(int exitCode) {
    if (serviceLinks().endProgram) serviceLinks().endProgram(exitCode);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

DbErrorCodeSource SetDbErrorCodeSource(DbErrorCodeSource source) {
    if (!source) source = [] { return code4errorcode(gDbHandle); };
    return std::exchange(errorCodeSource(), std::move(source));
}

void CheckDbError(int result) {
    if (result == 0 || gTerminating) return;
    const int code = errorCodeSource()();
    if (!isFileAccessError(code)) return;
    const std::string error = "General Disk Access Error #" + std::to_string(code);
    const int answer = forms::MsgBox(error + "!  Terminating Application!  Attempt to Save Data?",
                                     forms::MB_YESNOCANCEL | forms::MB_ICONSTOP);
    LogError(error);
    if (answer == forms::IDYES) {
        // The guard is set first, so that database errors during the emergency save do not ask again.
        gTerminating = true;
        const ServiceLinks& links = serviceLinks();
        if (!links.saveFile || !links.saveFile()) {
            // The work copies hold the only copy of the changes: keep them and end without ExitProgram,
            // which would delete them.
            const std::string workDir = links.workDirectory ? links.workDirectory() : std::string();
            forms::MsgBox("The File '" + gFileName + "' Could not be Saved.  Its Work Copies are Kept in " +
                              workDir,
                          forms::MB_OK | forms::MB_ICONSTOP);
            RequestProgramEnd(1);
        }
        if (links.exitProgram) links.exitProgram();
    } else if (answer == forms::IDNO) {
        const ServiceLinks& links = serviceLinks();
        if (links.clearChangeFlags) links.clearChangeFlags();
        gTerminating = true;
        if (links.exitProgram) links.exitProgram();
    }
}

std::string SendMciCommand(const std::string& command) {
    std::string reply;
    int error = mci::mciSendString(command, reply, 256, gMciCallbackWindow);
    if (error != 0) mci::mciGetErrorString(error, reply, 256);
    return TrimBlanks(reply);
}

void ChangeToFileDirectory() {
    if (!gFileSaved) return;
    std::string dir = TrimBlanks(gFileDir);
    if (dir.find(':') != std::string::npos && dir.size() >= 2 && dir[1] == ':') dosfs::changeDrive(dir[0]);
    // Without its trailing backslash, except a drive's root directory.
    if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/') && !(dir.size() == 3 && dir[1] == ':'))
        dir.pop_back();
    if (!dir.empty()) dosfs::changeDirectory(dir);
}

bool RunDosProgram(const std::string& commandLine, std::string* error) {
    // crpif.bat stays what it always was, the record of the command run; it is never executed.
    if (!dosfs::writeFile(gProgramDir + "\\crpif.bat", commandLine + "\r\n")) {
        if (error) *error = dosfs::lastError();
        return false;
    }
    if (gProgramDir.size() >= 2 && gProgramDir[1] == ':') dosfs::changeDrive(gProgramDir[0]);
    dosfs::changeDirectory(gProgramDir);
    int rc = process::runDosCommandLine(commandLine, gProgramDir, process::WindowState::Minimized, true,
                                        [] { RunPendingMessages(); });
    bool started = rc != -1;
    if (!started && error) *error = process::lastError();
    ChangeToFileDirectory();
    return started;
}

std::string DecodeCommandString(const std::string& text, bool* ok) {
    if (ok) *ok = true;
    std::string out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (text[i] == '\'') {
            std::size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) {  // an unclosed quote runs to the end of the text
                out += text.substr(i + 1);
                break;
            }
            out += text.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = n;
        std::string part = UpperCase(TrimBlanks(text.substr(i, end - i)));
        i = end;
        long code = (!part.empty() && part.back() == 'H') ? leadingNumber(part.substr(0, part.size() - 1), 16)
                                                          : leadingNumber(part, 10);
        if (code > 255) {
            forms::MsgBox("Invalid Character Code: " + part, forms::MB_OK | forms::MB_ICONEXCLAMATION);
            if (ok) *ok = false;
            return std::string();
        }
        out += char(code);
    }
    return out;
}

std::string WindowsDirectory() { return dosfs::windowsDirectory(); }

bool IsButtonKind(int kind) {
    for (int i = 1; i <= 22; ++i)
        if (gButtonKinds[i] == kind) return true;
    return false;
}

bool IsExtensionKind(int kind) {
    for (int i = 12; i <= 23; ++i)
        if (gButtonKinds[i] == kind) return true;
    return false;
}

void SetRect4(RectRecord& rect, int left, int top, int right, int bottom) { rect = {left, top, right, bottom}; }

void SetTimeOutTimer(forms::Timer* tmrTimeOut) { gTimeOutTimer = tmrTimeOut; }

void ResetTimeoutTimer() {
    if (!gTimeOutTimer || !gTimeOutTimer->running()) return;
    gTimeOutRemaining = gTimeOutValue;
    gTimeOutTimer->setInterval(MinOf(forms::kMaxTimerInterval, gTimeOutRemaining));
}
