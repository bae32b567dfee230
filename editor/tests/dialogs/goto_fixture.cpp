// The Goto tests' file sets and the open file's sorted view.
#include "goto_fixture.h"

#include <fstream>

#include "core/base/settings.h"

void GotoTest::SetUp() {
    DialogTest::SetUp();
    const int kinds[] = {15, 51, 60, 75, 55, 85, 90, 20, 48, 45, 70, 120, 100, 150, 115, 155, 185, 190, 170, 53, 54, 200, 3};
    for (int i = 0; i < kButtonKindCount; ++i) gButtonKinds[i + 1] = kinds[i];

    // OTHER: folders X1..X3 (ids 1..3); its highest screen is 4.
    MakeFileSet("OTHER", {"X1", "X2", "X3"},
                {{15, 11, 1, 0}, {51, 12, 1, 2}, {15, 13, 3, 0}, {15, 14, 4, 1}, {15, 15, 4, 0, 1}});
    fs::copy_file(dir / "OTHER.DBF", dir / "NOSTU.DBF");
    fs::copy_file(dir / "OTHER.DBF", dir / "BADSTU.DBF");
    { std::ofstream(dir / "BADSTU.STU") << "this is no table"; }

    // MAIN, the open file: folders C, A, E, B, D (ids 1..5); objects on screens 1 and 2.
    MakeFileSet("MAIN", {kMainFolders[0], kMainFolders[1], kMainFolders[2], kMainFolders[3], kMainFolders[4]},
                {
                    {15, 1, 1, 0},     // global Goto, screen 1
                    {51, 2, 1, 3},     // Sound of folder E
                    {40, 3, 1, 0},     // a text: no button
                    {15, 4, 1, 0, 1},  // deleted, pending the next Save
                    {45, 5, 1, 2},     // Quit of folder A
                    {15, 6, 2, 0},     // global Goto, screen 2
                    {3, 7, 1, 0},      // a place window: no button
                    {48, 8, 2, 1},     // Run of folder C, screen 2
                    {15, 9, 1, 0},     // global Goto, screen 1, after local rows
                });
    relate4sort_set(gFolderView, "dbGotoFID");
    gViewFolderCount = -1;
    gScreenCount = 3;
    gScreenNo = 2;
    GoToFolderRow(1);  // C, third in the view
    gMaxDispFolder = 1000;
    gFontName = "Arial";
    gFontSize = 10;
    gButtonBevelWidth = 3;
    gButtonBezelOffset = 4;
}

void GotoTest::GoToFolderRow(long row) {
    d4go(gDBF.table, row);
    gFolderRec = static_cast<std::int32_t>(row);
    gFolderId = static_cast<std::int32_t>(f4long(gDBF.dbOwnFID));
    gFolderName = FieldText(gDBF.dbGotoFID);
}
