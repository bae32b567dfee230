// The arithmetic of the screen chooser frmScreens: its mode and caption, the size and gap of its cells,
// how many fit, where a cell lies and which cell a click hits, the captions of cells, and the column-major
// layout of the backgrounds with the 16 colours after them. No drawing here.
#pragma once

#include <string>
#include <vector>

// 0 Background, 1 one screen (Overview, Goto), 2 several screens (Update, anything else: Multiple).
int ChooserModeOf(const std::string& screensMode);
// "Select Background", "Select Screen", "Select Goto Screen", "Select Icons to Update",
// "Select Destination Screen(s)".
std::string ChooserCaption(const std::string& screensMode);

// The widths the cell count leaves room for: the button column and a scroll bar.
constexpr int kChooserButtonWidth = 73;
constexpr int kChooserScrollBarWidth = 16;

struct ChooserGeometry {
    int mode = 0;
    int cellWidth = 0, cellHeight = 0, gap = 0;
    int visibleColumns = 0, visibleRows = 0;  // before they are cut to the totals
};
// Background cells are 94 x 64 with a gap of 24, screen cells an eighth of the screen with a gap of 19.
ChooserGeometry ChooserGeometryFor(int mode, int screenWidth, int screenHeight);
// The grid area for the visible cells: width columns x (gap + cell width) + gap + 8, height
// rows x (gap + cell height) + gap.
int GridAreaWidth(const ChooserGeometry& g, int columns);
int GridAreaHeight(const ChooserGeometry& g, int rows);

// The top-left corner of visible cell (column, row), both from 1.
int CellLeft(const ChooserGeometry& g, int column);
int CellTop(const ChooserGeometry& g, int row);
// The visible cell a click at (x, y) of the grid area hits, among columns x rows; false for a click on
// a gap, a margin or beyond the last cell.
bool CellAtPoint(const ChooserGeometry& g, int columns, int rows, int x, int y, int& column, int& row);

// The text under a background cell: "Error2" for "", a name with "." fourth from the end loses those four
// characters and is put in capitals, "COLOR n" becomes the name of colour n, anything else stays.
std::string IconCaption(const std::string& name);

// The backgrounds laid out column by column, top to bottom: the files in list order, then "COLOR 1" ..
// "COLOR 16"; the remaining cells "null". cells[column][row], both from 0.
struct BackgroundLayout {
    int columns = 0, rows = 0;
    std::vector<std::vector<std::string>> cells;
    int files = 0;  // how many of the cells (in column-major order from the first) are files
};
BackgroundLayout LayOutBackgrounds(const std::vector<std::string>& files, int rows);
