// Tests of the help engine: help file names map to page folders, the three calls open the asked page
// in the help window, a missing page shows nothing, and the quit call closes the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QTextBrowser>

#include "platform/dosfs/dosfs.h"
#include "platform/help/help.h"

namespace fs = std::filesystem;

namespace {

// Runs the help calls against a small tree of pages in a temporary folder that stands in for drive
// C, and reads the result from the open window. SetUp builds the tree anew for each test; TearDown
// closes the window, reloads the drive configuration and deletes the tree. One QApplication serves
// the whole suite, since widgets cannot exist without it.
class HelpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv, so they must live as long as it does;
        // locals would be gone when this function returns.
        static int argc = 1;
        static char name[] = "help_tests";
        static char* argv[] = {name, nullptr};
        // The platform is read when the QApplication is created, so it must be set before that. A
        // value already in the environment is kept.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!QApplication::instance()) new QApplication(argc, argv);  // kept until the process ends
    }
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("help-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Prog/help/app");
        page("index.html", "Contents", "<a href=\"topic7.html\">seven</a>");
        page("topic7.html", "Topic Seven", "text");
        page("topic121.html", "Support", "ask");
        dosfs::setDrive('C', root.string());
    }
    void TearDown() override {
        help::WinHelp(nullptr, "", help::HELP_QUIT, 0);
        QApplication::processEvents();
        dosfs::reloadConfiguration();
        fs::remove_all(root);
    }
    void page(const std::string& name, const std::string& title, const std::string& body) {
        std::ofstream(root / "Prog/help/app" / name)
            << "<html><head><title>" << title << "</title></head><body>" << body << "</body></html>";
    }
    fs::path root;
};

TEST_F(HelpTest, HelpFilesMapToPageFolders) {
    // PROG finds the folder Prog despite the different case, and APP becomes app.
    EXPECT_EQ(help::pagesFolder("C:\\PROG\\APP.HLP"), (root / "Prog/help/app").string());
    EXPECT_EQ(help::pagePath("C:\\PROG\\APP.HLP", help::HELP_CONTEXT, 121),
              (root / "Prog/help/app/topic121.html").string());
    EXPECT_EQ(help::pagePath("C:\\PROG\\APP.HLP", help::HELP_INDEX, 0), (root / "Prog/help/app/index.html").string());
    EXPECT_EQ(help::pagePath("C:\\PROG\\APP.HLP", 99, 0), "");
}

TEST_F(HelpTest, TheThreeCallsOpenTheirPages) {
    struct Case {
        unsigned command;
        unsigned long data;
        const char* page;
        const char* title;
    } cases[] = {
        {help::HELP_INDEX, 0, "index.html", "Contents"},
        {help::HELP_CONTEXT, 121, "topic121.html", "Support"},
        {help::HELP_PARTIALKEY, 0, "index.html", "Contents"},
        {help::HELP_CONTEXT, 7, "topic7.html", "Topic Seven"},
    };
    // All cases use the same window, so each one also checks that the new page replaces the one
    // before.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.page);
        // The checks below read the window, so a failed call ends the test here.
        ASSERT_TRUE(help::WinHelp(nullptr, "C:\\PROG\\app.hlp", k.command, k.data));
        EXPECT_TRUE(help::helpWindowOpen());
        // The path starts with a slash, so the URL has three slashes after the colon.
        EXPECT_EQ(help::currentPageUrl(), "file://" + (root / "Prog/help/app" / k.page).string());
        EXPECT_EQ(help::currentPageTitle(), k.title);
    }
    EXPECT_TRUE(help::WinHelp(nullptr, "C:\\PROG\\app.hlp", help::HELP_QUIT, 0));
    // This holds at once, without processing events, because closing hides the window before it is
    // deleted.
    EXPECT_FALSE(help::helpWindowOpen());
}

TEST_F(HelpTest, AMissingPageShowsNothing) {
    // The folder exists but has no topic5.html; in the next call the folder itself is missing.
    EXPECT_FALSE(help::WinHelp(nullptr, "C:\\PROG\\app.hlp", help::HELP_CONTEXT, 5));
    EXPECT_FALSE(help::WinHelp(nullptr, "C:\\NONE\\other.hlp", help::HELP_INDEX, 0));
    // The page is checked before a window is created, so neither call leaves an empty one behind.
    EXPECT_FALSE(help::helpWindowOpen());
}

}  // namespace
