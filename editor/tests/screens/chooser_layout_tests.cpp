// The chooser's arithmetic: cell size, gap and count per mode on a 640 x 480 screen, corners and clicks
// (cells, gaps, margins, beyond the grid), captions, and the column-major background layout.
#include <gtest/gtest.h>

#include "core/base/globals.h"
#include "editor/screens/chooser_layout.h"

namespace {

// Checks pure layout functions that need no window: ChooserModeOf turns a screens mode into 0, 1
// or 2, ChooserGeometryFor turns that number and a screen size into cell size, gap and visible
// counts, and the other functions take that geometry. CellLeft and CellTop go from a cell to a
// pixel and CellAtPoint goes back, so both directions are tested against the same numbers. Cells
// are counted from 1 on the grid but from 0 in the background layout.
TEST(ChooserLayout, ModesCaptionsAndCellsOnA640By480Screen) {
    struct Case {
        const char* screensMode;
        int mode;
        const char* caption;
        int cellWidth, cellHeight, gap, columns, rows;
    } cases[] = {
        // Columns: Int((640 - 8 - 3 x gap - 73 - 16) / (cell + gap)); rows: Int((480 - 2 x gap - 32) / (cell + gap)).
        {"Background", 0, "Select Background", 94, 64, 24, 3, 4},
        {"Overview", 1, "Select Screen", 80, 60, 19, 4, 5},
        {"Goto", 1, "Select Goto Screen", 80, 60, 19, 4, 5},
        {"Update", 2, "Select Icons to Update", 80, 60, 19, 4, 5},
        {"Multiple", 2, "Select Destination Screen(s)", 80, 60, 19, 4, 5},
        {"anything", 2, "Select Destination Screen(s)", 80, 60, 19, 4, 5},
    };
    // Quotients are cut, not rounded: mode 0 has 471 / 118 = 3.99 and so 3 columns, mode 1 has 486
    // / 99 = 4.9 and so 4. One more pixel of width would give mode 0 a fourth column.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screensMode);
        EXPECT_EQ(ChooserModeOf(c.screensMode), c.mode);
        EXPECT_EQ(ChooserCaption(c.screensMode), c.caption);
        const ChooserGeometry g = ChooserGeometryFor(c.mode, 640, 480);
        EXPECT_EQ(g.cellWidth, c.cellWidth);
        EXPECT_EQ(g.cellHeight, c.cellHeight);
        EXPECT_EQ(g.gap, c.gap);
        EXPECT_EQ(g.visibleColumns, c.columns);
        EXPECT_EQ(g.visibleRows, c.rows);
    }
    const ChooserGeometry g = ChooserGeometryFor(1, 640, 480);
    // 99 and 79 are cell plus gap (80 + 19, 60 + 19), and one more gap closes the far side. Only
    // the width has 8 pixels on top: 423 against 414.
    EXPECT_EQ(GridAreaWidth(g, 4), 4 * 99 + 19 + 8);
    EXPECT_EQ(GridAreaHeight(g, 5), 5 * 79 + 19);
}

TEST(ChooserLayout, CornersAndWhatAClickHits) {
    const ChooserGeometry bg = ChooserGeometryFor(0, 640, 480), screens = ChooserGeometryFor(1, 640, 480);
    // x = 3 + c x gap + (c - 1) x width, y = r x gap + (r - 1) x height - 3.
    EXPECT_EQ(CellLeft(bg, 1), 27);
    EXPECT_EQ(CellTop(bg, 1), 21);
    EXPECT_EQ(CellLeft(bg, 2), 145);
    EXPECT_EQ(CellLeft(screens, 2), 121);
    EXPECT_EQ(CellTop(screens, 3), 174);
    struct Click {
        const ChooserGeometry* g;
        int x, y;
        bool hit;
        int column, row;
        const char* what;
    } clicks[] = {
        {&bg, 27, 21, true, 1, 1, "the first cell's corner"},
        {&bg, 27 + 93, 21 + 63, true, 1, 1, "its last pixel"},
        {&bg, 27 + 94, 30, false, 0, 0, "the gap right of it"},
        {&bg, 30, 21 + 64, false, 0, 0, "the gap below it"},
        {&bg, 10, 30, false, 0, 0, "the left margin"},
        {&bg, 30, 5, false, 0, 0, "the top margin"},
        {&bg, 145, 21 + 88, true, 2, 2, "column 2, row 2"},
        {&screens, 121 + 79, 174 + 59, true, 2, 3, "the last pixel of (2, 3)"},
        {&screens, CellLeft(screens, 5), 20, false, 0, 0, "a column beyond the visible four"},
        {&screens, 30, CellTop(screens, 6) + 1, false, 0, 0, "a row beyond the visible five"},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        int column = 0, row = 0;
        // The visible counts are passed in as limits, so a point on a cell beyond them is a miss
        // although the spacing would fit.
        EXPECT_EQ(CellAtPoint(*c.g, c.g->visibleColumns, c.g->visibleRows, c.x, c.y, column, row), c.hit);
        // On a miss only the return value is checked; column and row then carry no promise.
        if (c.hit) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
    }
}

TEST(ChooserLayout, CaptionsOfCells) {
    InitColorNames();
    struct Case {
        const char* name;
        const char* caption;
    } cases[] = {
        {"", "Error2"},        {"sunset.t16", "SUNSET"}, {"Hills.T04", "HILLS"}, {"COLOR 1", "CYAN"},
        {"COLOR 16", "BLACK"}, {"README", "README"},     {"a.b", "a.b"},         {"COLOR 17", "COLOR 17"},
    };
    // Known extensions go in either case and the stem becomes upper case, while "a.b" stays whole.
    // COLOR numbers outside 1 to 16 come back unchanged.
    for (const Case& c : cases) EXPECT_EQ(IconCaption(c.name), c.caption) << c.name;
}

TEST(ChooserLayout, TenThumbnailsInThreeRowsTakeNineColumnsAndLeaveTheLastCellEmpty) {
    std::vector<std::string> files;
    for (int i = 0; i < 10; ++i) files.push_back("F" + std::to_string(i) + ".T16");
    // Ten files and 16 colours make 26 entries, so 3 rows need 9 columns and one of the 27 cells
    // stays over. Entry i lies at cells[i / 3][i % 3]: COLOR 1 is entry 10, at [3][1].
    const BackgroundLayout layout = LayOutBackgrounds(files, 3);
    EXPECT_EQ(layout.columns, 9);
    EXPECT_EQ(layout.rows, 3);
    EXPECT_EQ(layout.files, 10);
    EXPECT_EQ(layout.cells[0][0], "F0.T16");
    EXPECT_EQ(layout.cells[0][2], "F2.T16") << "column by column, top to bottom";
    EXPECT_EQ(layout.cells[3][0], "F9.T16");
    EXPECT_EQ(layout.cells[3][1], "COLOR 1");
    EXPECT_EQ(layout.cells[8][1], "COLOR 16");
    EXPECT_EQ(layout.cells[8][2], "null");
    // 16 entries fill 4 x 4 exactly, so no "null" cell follows COLOR 16.
    const BackgroundLayout colours = LayOutBackgrounds({}, 4);
    EXPECT_EQ(colours.columns, 4) << "the 16 colours alone in 4 rows";
    EXPECT_EQ(colours.cells[3][3], "COLOR 16");
}

}  // namespace
