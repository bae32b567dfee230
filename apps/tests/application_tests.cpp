// Reading application files: the header check, the start values after their labels, and an open
// that refuses a file which is no application file without touching the open-application state.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "apps/application.h"
#include "core/base/globals.h"
#include "platform/forms/msgbox.h"

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    const char* file;
    const char* folder;
    const char* screen;
};

TEST(ApplicationFile, ParsesTheFourLines) {
    const ParseCase cases[] = {
        {"OB Windows Application File Version 4.0\r\nFile:  DEMO\r\nFolder:  MAIN MENU      \r\nScreen:  3\r\n", true,
         "DEMO", "MAIN MENU      ", "3"},
        // the labels are not read, only their lengths count
        {"  OB Windows Application File Version 4.0  \nXXXXXXXSHOW\nYYYYYYYYYFIRST\nZZZZZZZZZ12\n", true, "SHOW",
         "FIRST", "12"},
        // a label with one blank too few takes the first character of the value
        {"OB Windows Application File Version 4.0\r\nFile: DEMO\r\nFolder:  A\r\nScreen:  1\r\n", true, "EMO", "A",
         "1"},
        // fewer than four lines is no application file
        {"OB Windows Application File Version 4.0\r\nFile:  DEMO\r\nFolder:  A\r\n", false, "", "", ""},
        {"OB Windows Application File Version 3.0\r\nFile:  DEMO\r\nFolder:  A\r\nScreen:  1\r\n", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const ParseCase& c : cases) {
        std::string file, folder, screen;
        EXPECT_EQ(ParseApplicationFile(c.text, file, folder, screen), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(screen, c.screen);
    }
}

class Answers : public forms::Prompter {
public:
    std::vector<std::string> prompts;
    int messageBox(const std::string& prompt, const std::string&, int flags) override {
        prompts.push_back(prompt);
        return forms::defaultAnswer(flags);
    }
};

TEST(ApplicationFile, AFileThatIsNoApplicationIsRefusedAndNothingChanges) {
    QTemporaryDir dir;
    std::ofstream(dir.filePath("DEMO.app").toStdString(), std::ios::binary) << "Some other text\r\nFile:  X\r\n";
    Answers answers;
    forms::Prompter* old = forms::setPrompter(&answers);
    gAppOpen = false;
    gAppFile = "C:\\OLD.APP";
    gFileDir = "C:\\SHOWS\\";
    for (const std::string& path : {dir.filePath("DEMO").toStdString(), dir.filePath("missing").toStdString()}) {
        answers.prompts.clear();
        OpenApplication(path);
        EXPECT_EQ(answers.prompts, std::vector<std::string>{"Invalid Application File"}) << path;
        EXPECT_FALSE(gAppOpen);
        EXPECT_EQ(gAppFile, "C:\\OLD.APP");
        EXPECT_EQ(gFileDir, "C:\\SHOWS\\");
    }
    forms::setPrompter(old);
}

}  // namespace
