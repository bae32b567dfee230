// The command-line rules of start-up: upper-casing, the split into base and extension, the
// authoring-file extensions and the application-file look-up with its fallback.
#include <gtest/gtest.h>

#include <set>

#include "obwin/startup.h"

namespace {

struct CommandLineCase {
    const char* line;
    const char* existingAppFile;  // the one application file that exists ("" none)
    CommandLineRequest::Action action;
    const char* base;
    const char* extension;
    const char* appFile;
};

class CommandLineRules : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineRules, DecideWhatToOpen) {
    const CommandLineCase& c = GetParam();
    std::vector<std::string> asked;
    CommandLineRequest r = ParseCommandLine(c.line, "C:\\CORVANE", [&](std::string& f) {
        asked.push_back(f);
        return f == c.existingAppFile;
    });
    EXPECT_EQ(r.action, c.action);
    EXPECT_EQ(r.base, c.base);
    EXPECT_EQ(r.extension, c.extension);
    EXPECT_EQ(r.appFile, c.appFile);
    if (*c.appFile)
        EXPECT_EQ(asked, std::vector<std::string>{c.appFile});
    else
        EXPECT_TRUE(asked.empty()) << "an authoring-file extension looks for no application";
}

using A = CommandLineRequest;
INSTANTIATE_TEST_SUITE_P(
    Examples, CommandLineRules,
    ::testing::Values(
        CommandLineCase{"", "", A::Nothing, "", "", ""},
        // demo.stu opens the authoring file DEMO (lower case is upper-cased first)
        CommandLineCase{"demo.stu", "", A::OpenAuthoringFile, "DEMO", "STU", ""},
        CommandLineCase{"Demo.Dbf", "", A::OpenAuthoringFile, "DEMO", "DBF", ""},
        CommandLineCase{"DEMO.SCR", "", A::OpenAuthoringFile, "DEMO", "SCR", ""},
        // DEMO opens DEMO.app of the current directory when it exists, else the authoring file
        CommandLineCase{"DEMO", "C:\\CORVANE\\DEMO.app", A::OpenApplicationFile, "DEMO", "", "C:\\CORVANE\\DEMO.app"},
        CommandLineCase{"demo", "", A::OpenAuthoringFile, "DEMO", "", "C:\\CORVANE\\DEMO.app"},
        // an extension other than STU, DBF, SCR goes to the application rule with the base
        CommandLineCase{"C:\\SHOWS\\DEMO.APP", "C:\\SHOWS\\DEMO.app", A::OpenApplicationFile, "C:\\SHOWS\\DEMO", "APP",
                        "C:\\SHOWS\\DEMO.app"},
        CommandLineCase{"C:\\SHOWS\\DEMO.APP", "", A::OpenAuthoringFile, "C:\\SHOWS\\DEMO", "APP", "C:\\SHOWS\\DEMO.app"},
        // A.B.STU has the extension B.STU and is treated like A
        CommandLineCase{"A.B.STU", "C:\\CORVANE\\A.app", A::OpenApplicationFile, "A", "B.STU", "C:\\CORVANE\\A.app"},
        CommandLineCase{"a.b.stu", "", A::OpenAuthoringFile, "A", "B.STU", "C:\\CORVANE\\A.app"},
        // a "." in a directory name does not split the path
        CommandLineCase{"C:\\SHOWS.V2\\DEMO.STU", "", A::OpenAuthoringFile, "C:\\SHOWS.V2\\DEMO", "STU", ""},
        CommandLineCase{"c:\\shows.v2\\demo", "C:\\SHOWS.V2\\DEMO.app", A::OpenApplicationFile, "C:\\SHOWS.V2\\DEMO",
                        "", "C:\\SHOWS.V2\\DEMO.app"},
        // host paths split the same way
        CommandLineCase{"/home/ann/shows.v2/demo.stu", "", A::OpenAuthoringFile, "/HOME/ANN/SHOWS.V2/DEMO", "STU", ""},
        CommandLineCase{"/home/ann/demo", "/HOME/ANN/DEMO.app", A::OpenApplicationFile, "/HOME/ANN/DEMO", "",
                        "/HOME/ANN/DEMO.app"},
        // the line is not trimmed: blanks stay part of the name
        CommandLineCase{" DEMO.STU", "", A::OpenAuthoringFile, " DEMO", "STU", ""},
        CommandLineCase{"DEMO.STU ", "", A::OpenAuthoringFile, "DEMO", "STU ", "C:\\CORVANE\\DEMO.app"}));

}  // namespace
