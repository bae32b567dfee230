// Stand-ins for the file store's and start-up's routines that the core-base services call, so that the
// tests see each call and choose its outcome; the real ones live in corvane_core.
#include "core/base/tests/core_doubles.h"

#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "obwin/startup.h"

CoreCalls gCoreCalls;
ObjectsTable gSTU;
FoldersTable gDBF;
std::string gWorkDir = "C:\\WORK\\";
std::string gWorkName = "~WK0001";

bool SaveFile() {
    gCoreCalls.log.push_back(gTerminating ? "SaveFile(terminating)" : "SaveFile");
    if (gCoreCalls.saveSucceeds) gStuChanged = gScrChanged = gDbfChanged = gDefChanged = false;
    return gCoreCalls.saveSucceeds;
}

void ExitProgram() {
    bool changed = gStuChanged || gScrChanged || gDbfChanged || gDefChanged;
    gCoreCalls.log.push_back(changed ? "ExitProgram(changed)" : "ExitProgram");
}

void ClearChangeFlags() {
    gCoreCalls.log.push_back("ClearChangeFlags");
    gStuChanged = gScrChanged = gDbfChanged = gDefChanged = false;
    gRestructure = false;
}

void EndProgram(int exitCode) {
    gCoreCalls.log.push_back("EndProgram(" + std::to_string(exitCode) + ")");
    throw ProgramEnded{exitCode};
}
