// An application file whose start file another program holds open with unsaved changes: opening the
// application is refused with "STU File Already in Use" and leaves that program's work copies as they are;
// once it has saved and gone, the application opens its start file as saved.
#include <fstream>

#include "apps/application.h"
#include "core/tests/filestore/filestore_fixture.h"
#include "core/tests/filestore/other_program.h"

namespace {

class ApplicationRoad : public FileStoreTest {};

TEST_F(ApplicationRoad, AStartFileAnotherProgramHoldsIsRefused) {
    MakeFileSet("DEMO", {"ONE", "TWO"});
    ClearChangeFlags();
    CloseFile();
    std::ofstream(dir / "SHOW.app", std::ios::binary)
        << "OB Windows Application File Version 4.0\r\nFile:  DEMO\r\nFolder:  TWO\r\nScreen:  1\r\n";
    {
        OtherProgram holder(path("DEMO"));
        ASSERT_TRUE(holder.ready());
        const auto held = dosfs::readFile(path("DEMO.WDB"));
        ASSERT_TRUE(held.has_value());
        prompter.messages.clear();
        OpenApplication(path("SHOW"));
        EXPECT_EQ(prompter.messages, std::vector<std::string>{"STU File Already in Use"});
        EXPECT_FALSE(gFileOpen);
        EXPECT_EQ(dosfs::readFile(path("DEMO.WDB")), held);
        EXPECT_TRUE(holder.startSave());
    }
    prompter.messages.clear();
    OpenApplication(path("SHOW"));
    EXPECT_TRUE(prompter.messages.empty());
    ASSERT_TRUE(gFileOpen);
    EXPECT_EQ(gFileName, "DEMO");
    EXPECT_EQ(gFolderCount, 3);  // the folder the other program added and saved
}

}  // namespace
