// Starting rtbind and glyphgen: the record in crpif.bat, the program found as a counterpart or in the
// program directory, an argument vector that no blank or quote in a value can change, and the wait.
#include "apps/outsideprogram.h"

#include "core/base/globals.h"
#include "common/delay.h"
#include "platform/dosfs/dosfs.h"
#include "platform/process/process.h"

namespace {

OutsideProgramRunner& runner() {
    static OutsideProgramRunner r;
    return r;
}

}  // namespace

std::string OutsideCommandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::string line = program;
    for (const std::string& a : arguments)
        line += " " + (a.empty() || a.find(' ') != std::string::npos ? "\"" + a + "\"" : a);
    return line;
}

int StartOutsideProgram(const std::string& program, const std::vector<std::string>& arguments) {
    dosfs::writeFile(gProgramDir + "\\crpif.bat", OutsideCommandLine(program, arguments) + "\r\n");
    if (gProgramDir.size() >= 2 && gProgramDir[1] == ':') dosfs::changeDrive(gProgramDir[0]);
    dosfs::changeDirectory(gProgramDir);
    // Only the program word is looked up; the arguments go to it as they are.
    std::vector<std::string> argv = process::dosCommandArguments("\"" + gProgramDir + "\\" + program + "\"");
    if (argv.empty()) return -1;
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    process::StartRequest request;
    request.argv = std::move(argv);
    request.state = process::WindowState::Minimized;
    request.workingDirectory = dosfs::hostPath(gProgramDir);
    const process::ProcessId id = process::startProgram(request);
    if (!id) return -1;
    return process::waitForExit(id, [] { RunPendingMessages(); });
}

int RunOutsideProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return runner() ? runner()(program, arguments) : StartOutsideProgram(program, arguments);
}

OutsideProgramRunner SetOutsideProgramRunner(OutsideProgramRunner r) {
    OutsideProgramRunner previous = std::move(runner());
    runner() = std::move(r);
    return previous;
}
