// Fakes of the file store's and the program's routines that the core-base services call, installed
// into serviceLinks(), so that the tests see each call and choose its outcome.
#include "core/base/tests/core_doubles.h"

#include "core/base/globals.h"
#include "core/base/services.h"

CoreCalls gCoreCalls;

void InstallCoreDoubles() {
    gCoreCalls = CoreCalls{};
    ServiceLinks& links = serviceLinks();
    links.saveFile = [] {
        gCoreCalls.log.push_back(gTerminating ? "SaveFile(terminating)" : "SaveFile");
        if (gCoreCalls.saveSucceeds) gStuChanged = gScrChanged = gDbfChanged = gDefChanged = false;
        return gCoreCalls.saveSucceeds;
    };
    links.exitProgram = [] {
        const bool changed = gStuChanged || gScrChanged || gDbfChanged || gDefChanged;
        gCoreCalls.log.push_back(changed ? "ExitProgram(changed)" : "ExitProgram");
    };
    links.clearChangeFlags = [] {
        gCoreCalls.log.push_back("ClearChangeFlags");
        gStuChanged = gScrChanged = gDbfChanged = gDefChanged = false;
        gRestructure = false;
    };
    links.workDirectory = [] { return std::string("C:\\WORK\\"); };
    links.endProgram = [](int exitCode) {
        gCoreCalls.log.push_back("EndProgram(" + std::to_string(exitCode) + ")");
        throw ProgramEnded{exitCode};
    };
}
