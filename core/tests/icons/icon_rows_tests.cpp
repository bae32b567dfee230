// Icon bookkeeping on file sets made in code: the marks of a Global change under UseIcons 1 and 2 spread
// to every folder, rows completed for screens with Local objects, the rows each regeneration mode picks,
// the numbers new icons get (existing files skipped, rows stored), and rows of vanished folders or screens.
#include <map>
#include <set>
#include <tuple>

#include "core/screenicons.h"
#include "filestore_fixture.h"

namespace {

// Checks the icon rows of the screens table against a small set of three folders built anew for
// each test. AddRow writes known rows, the function under test changes them, and Rows reads the
// table back into a map that is compared with literal Row values. The tests share global state
// such as gScreenCount, gLastIconFile and the tables' current records, so cases that loop inside
// one test first reset what they depend on.
struct Row {
    long folder;
    int screen;
    long icon;
    // flag is 1 on a row picked in the chooser; regen is 1 on a row marked for a new icon.
    int flag, regen;
    bool operator==(const Row&) const = default;
};

class IconRows : public FileStoreTest {
protected:
    void SetUp() override {
        FileStoreTest::SetUp();
        // In each object the third number is the screen and the last the owning folder id, 0 for a
        // Global object: {25, 4, 2, 3} is a Local object on screen 2 of folder 3.
        MakeFileSet("ICONS", {"ONE", "TWO", "THREE"},
                    {{40, 1, 1, 0}, {40, 2, 2, 0}, {25, 3, 1, 2}, {25, 4, 2, 3}, {25, 5, 4, 3}});
        gScreenCount = 3;
        // Without a tag the scan runs in record order, so ids[i] belongs to the folder at position
        // i.
        d4tag_select(gDBF.table, 0);
        for (int rc = d4top(gDBF.table); rc == r4success && !d4eof(gDBF.table); rc = d4skip(gDBF.table, 1))
            ids.push_back(f4long(gDBF.dbOwnFID));
        ASSERT_EQ(ids, (std::vector<long>{1, 2, 3})) << "the objects below name these folder ids";
        gIconPath = dir.string();
        gLastIconFile = 0;
        ClearRows();
    }
    // Empties the screens table.
    void ClearRows() {
        d4tag_select(gSCR.table, 0);
        for (int rc = d4top(gSCR.table); rc == r4success && !d4eof(gSCR.table); rc = d4skip(gSCR.table, 1))
            d4delete(gSCR.table);
        // d4delete only marks a record, which lets the scan above go on undisturbed; packing then
        // removes the marked ones.
        d4pack(gSCR.table);
    }
    // Appends one row with exactly these values. A failed append ends this helper, not the test
    // that called it.
    void AddRow(const Row& r) {
        ASSERT_EQ(d4append_blank(gSCR.table), 0);
        f4assign_long(gSCR.dbOwnFID, r.folder);
        f4assign_int(gSCR.dbOwnScrn, r.screen);
        f4assign_long(gSCR.dbIconID, r.icon);
        f4assign_int(gSCR.dbFlag, r.flag);
        f4assign_int(gSCR.dbRegen, r.regen);
        d4flush(gSCR.table);
    }
    // Every row, keyed by (folder, screen).
    std::map<std::pair<long, int>, Row> Rows() {
        std::map<std::pair<long, int>, Row> rows;
        d4tag_select(gSCR.table, 0);
        for (int rc = d4top(gSCR.table); rc == r4success && !d4eof(gSCR.table); rc = d4skip(gSCR.table, 1)) {
            if (d4deleted(gSCR.table)) continue;
            Row r{f4long(gSCR.dbOwnFID), f4int(gSCR.dbOwnScrn), f4long(gSCR.dbIconID), f4int(gSCR.dbFlag),
                  f4int(gSCR.dbRegen)};
            // A second row for the same folder and screen would replace the first in the map.
            rows[{r.folder, r.screen}] = r;
        }
        return rows;
    }
    // Only the name matters, as a number that is taken: 3 gives I0000003.ICN.
    void TouchIcon(long number) {
        char name[32];
        std::snprintf(name, sizeof name, "I%07ld.ICN", number);
        std::ofstream(dir / name) << "x";
    }
    std::vector<long> ids;
};

TEST_F(IconRows, AGlobalChangeMarksOneFolderUnderUseIcons1AndEveryFolderUnderUseIcons2) {
    struct Case {
        int useIcons;
        std::set<long> markedFolders;  // by position 0..2
    } cases[] = {{1, {1}}, {2, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("UseIcons " + std::to_string(c.useIcons));
        ClearRows();
        gUseIcons = c.useIcons;
        // Folder TWO, at position 1, becomes the current one, which is the folder expected to be
        // marked under UseIcons 1.
        GoToFileFolderScreen("", "TWO", "2");
        AddRow({ids[0], 2, 7, 0, 0});  // an existing row keeps its icon and takes the mark
        SetScreenRegen(0, 2, 1);       // what a change to a Global object on screen 2 does
        SelectScreensForIcons();
        std::set<long> marked;
        for (const auto& [key, r] : Rows()) {
            // Folder 0 stands for a Global change; after the selection only rows of real folders
            // may remain.
            EXPECT_NE(r.folder, 0) << "a folder-0 row is left";
            EXPECT_EQ(r.screen, 2);
            // Under UseIcons 1 the row added for position 0 is still present with regen 0, so it
            // must not count as marked.
            if (r.regen != 1) continue;
            for (std::size_t i = 0; i < ids.size(); ++i)
                if (ids[i] == r.folder) marked.insert(static_cast<long>(i));
        }
        EXPECT_EQ(marked, c.markedFolders);
        EXPECT_EQ(Rows().at({ids[0], 2}).icon, 7) << "an existing row keeps its icon";
    }
}

TEST_F(IconRows, CompletingAddsMarkedRowsOnlyForScreensWithLocalObjectsAndNoRow) {
    AddRow({ids[2], 4, 9, 0, 0});  // screen 4 lies beyond the count: never looked at
    gScreenCount = 3;
    // Local objects: (folder 2, screen 1) and (folder 3, screens 2 and 4); Global ones on screens 1, 2.
    AddRow({ids[2], 2, 0, 0, 0});
    // Within the count, only the Local object on screen 1 of folder 2 lacks a row, so the two rows
    // become three.
    CompleteScreenRecords();
    const auto rows = Rows();
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at({ids[1], 1}), (Row{ids[1], 1, 0, 0, 1})) << "the missing row is made, marked";
    EXPECT_EQ(rows.at({ids[2], 2}), (Row{ids[2], 2, 0, 0, 0})) << "an existing row is left as it is";
    EXPECT_FALSE(rows.count({ids[0], 1})) << "a folder with only Global objects gets no row";
}

TEST_F(IconRows, EachModePicksItsRowsAndNewNumbersSkipExistingFiles) {
    struct Case {
        // Mode 1 picks rows with regen set, mode 2 rows with flag set, and mode 3 picks rows with
        // either mark or none.
        int mode;
        std::vector<std::string> made;
        std::map<std::pair<int, int>, Row> after;  // (folder position, screen) -> row, icon numbers literal
    };
    // Files 1 and 3 exist, so the first new number is 2 and, in mode 3, the next is 4. The row
    // with icon 5 keeps its number and is drawn under it. Making an icon clears regen but leaves
    // flag as it was.
    const std::vector<Case> cases = {
        {1, {"I0000002.ICN"}, {{{0, 1}, {0, 1, 2, 0, 0}}, {{0, 2}, {0, 2, 5, 1, 0}}, {{1, 1}, {1, 1, 0, 0, 0}}}},
        {2, {"I0000005.ICN"}, {{{0, 1}, {0, 1, 0, 0, 1}}, {{0, 2}, {0, 2, 5, 1, 0}}, {{1, 1}, {1, 1, 0, 0, 0}}}},
        {3,
         {"I0000002.ICN", "I0000005.ICN", "I0000004.ICN"},
         {{{0, 1}, {0, 1, 2, 0, 0}}, {{0, 2}, {0, 2, 5, 1, 0}}, {{1, 1}, {1, 1, 4, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        ClearRows();
        // Mode 1 leaves this file behind; if it stayed, mode 3 would give its first row 4 instead
        // of 2.
        fs::remove_all(dir / "I0000002.ICN");
        fs::remove_all(dir / "I0000004.ICN");
        TouchIcon(1);
        TouchIcon(3);
        // The search for a free number goes on from this value, so it must be back at 0 for 2 to
        // be found again.
        gLastIconFile = 0;
        AddRow({ids[0], 1, 0, 0, 1});   // marked, no icon yet
        AddRow({ids[0], 2, 5, 1, 0});   // picked in the chooser, has an icon
        AddRow({ids[1], 1, 0, 0, 0});   // neither
        AddRow({999, 1, 0, 0, 1});      // a folder that is gone
        // With both marks set, every mode would pick this row if its screen were within the count
        // of 3.
        AddRow({ids[1], 3 + 1, 0, 1, 1});  // a screen above the count
        // No picked row belongs to the third folder, so the run has to leave this record and
        // return to it for the check below to hold.
        d4go(gDBF.table, 3);
        std::vector<std::string> made;
        std::vector<long> foldersAtDrawing;
        IconRowSteps steps;
        steps.makeIcon = [&](const std::string& file) {
            made.push_back(fs::path(dosfs::hostPath(file)).filename().string());
            foldersAtDrawing.push_back(f4long(gDBF.dbOwnFID));
            std::ofstream(dosfs::hostPath(file)) << "icon";  // what drawing the icon leaves
        };
        long progressCalls = 0;
        steps.progress = [&](long, long n) {
            ++progressCalls;
            // The total is the five rows of the table, including those the mode passes over.
            EXPECT_EQ(n, 5);
        };
        EXPECT_EQ(RegenerateIconRows(c.mode, steps), static_cast<int>(c.made.size()));
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(progressCalls, 5);
        for (std::size_t i = 0; i < made.size(); ++i) {
            // Only mode 3 makes a third icon, and that one belongs to the second folder; the
            // others belong to the first.
            const long expectedFolder = c.mode == 3 && i == 2 ? ids[1] : ids[0];
            EXPECT_EQ(foldersAtDrawing[i], expectedFolder) << "the folders table stands on the row's folder";
        }
        EXPECT_EQ(d4recno(gDBF.table), 3) << "the folders table's row comes back";
        const auto rows = Rows();
        for (const auto& [key, want] : c.after) {
            Row expected = want;
            // The literal rows carry a folder position, so the real id is put in before comparing.
            expected.folder = ids[static_cast<std::size_t>(key.first)];
            EXPECT_EQ(rows.at({expected.folder, key.second}), expected)
                << "folder " << key.first << " screen " << key.second;
        }
        EXPECT_EQ(rows.at({999, 1}), (Row{999, 1, 0, 0, 1})) << "the vanished folder's row is left alone";
        EXPECT_EQ(rows.at({ids[1], 4}), (Row{ids[1], 4, 0, 1, 1})) << "the row above the screen count is left";
    }
}

TEST_F(IconRows, TheIconFileOfARowIsNamedByItsNumber) {
    AddRow({ids[0], 1, 0, 0, 0});
    AddRow({ids[0], 2, 1234, 0, 0});
    EXPECT_EQ(ScreenIconFile(ids[0], 1), "") << "no icon number";
    EXPECT_EQ(ScreenIconFile(ids[1], 1), "") << "no row";
    // The folder and name are joined by a DOS backslash, and 1234 is padded to seven digits.
    EXPECT_EQ(ScreenIconFile(ids[0], 2), dir.string() + "\\I0001234.ICN");
    // The search starts after the last number used: 7 is taken on disk, so 8 is returned and
    // remembered.
    gLastIconFile = 6;
    TouchIcon(7);
    EXPECT_EQ(NextFreeIconNumber(), 8);
    EXPECT_EQ(gLastIconFile, 8);
}

}  // namespace
