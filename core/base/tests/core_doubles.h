// What the stand-ins of core_doubles.cpp record, and how a test sets their outcome.
#pragma once

#include <string>
#include <vector>

struct CoreCalls {
    std::vector<std::string> log;
    bool saveSucceeds = true;
};
extern CoreCalls gCoreCalls;

// Thrown by the stand-in of EndProgram, which never returns.
struct ProgramEnded {
    int code;
};
