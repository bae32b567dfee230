// Fakes of the file store's and the program's routines that the core-base services call through
// serviceLinks(): each call is recorded, and a test chooses the outcome of the save.
#pragma once

#include <string>
#include <vector>

struct CoreCalls {
    std::vector<std::string> log;
    bool saveSucceeds = true;
};
extern CoreCalls gCoreCalls;

// Thrown by the fake program end, which never returns.
struct ProgramEnded {
    int code;
};

// Installs the fakes into serviceLinks(), with an empty log.
void InstallCoreDoubles();
