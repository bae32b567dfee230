// Modes, cell geometry, hit rule, captions and the background layout of the screen chooser.
#include "editor/screens/chooser_layout.h"

#include <cmath>
#include <cstdlib>

#include "common/fileutil.h"
#include "core/base/globals.h"

// Turns a mode string into a chooser mode and caption, and does the integer arithmetic that places
// cells and finds them again. Callers get a ChooserGeometry from the mode and screen size first,
// then pass it to the area, corner and hit functions, which share its pitch of cell plus gap.
// LayOutBackgrounds fills a column-major table whose entries IconCaption turns into display text.
// Nothing here keeps state.
int ChooserModeOf(const std::string& screensMode) {
    if (screensMode == "Background") return 0;
    if (screensMode == "Overview" || screensMode == "Goto") return 1;
    return 2;
}

std::string ChooserCaption(const std::string& screensMode) {
    if (screensMode == "Background") return "Select Background";
    if (screensMode == "Overview") return "Select Screen";
    if (screensMode == "Goto") return "Select Goto Screen";
    if (screensMode == "Update") return "Select Icons to Update";
    return "Select Destination Screen(s)";
}

ChooserGeometry ChooserGeometryFor(int mode, int screenWidth, int screenHeight) {
    ChooserGeometry g;
    g.mode = mode;
    if (mode == 0) {
        g.cellWidth = 94;
        g.cellHeight = 64;
        g.gap = 24;
    } else {
        g.cellWidth = screenWidth / 8;
        g.cellHeight = screenHeight / 8;
        g.gap = 19;
    }
    // Margins, buttons and scroll bar come off before the division. A background grid on 800 x 600
    // has 631 pixels across, 631 / 118 = 5 columns, and 520 down, 520 / 88 = 5 rows.
    const int across = screenWidth - 8 - 3 * g.gap - kChooserButtonWidth - kChooserScrollBarWidth;
    const int down = screenHeight - 2 * g.gap - 2 * kChooserScrollBarWidth;
    g.visibleColumns = std::max(0, across / (g.cellWidth + g.gap));
    g.visibleRows = std::max(0, down / (g.cellHeight + g.gap));
    return g;
}

int GridAreaWidth(const ChooserGeometry& g, int columns) { return columns * (g.gap + g.cellWidth) + g.gap + 8; }
int GridAreaHeight(const ChooserGeometry& g, int rows) { return rows * (g.gap + g.cellHeight) + g.gap; }

int CellLeft(const ChooserGeometry& g, int column) { return 3 + column * g.gap + (column - 1) * g.cellWidth; }
int CellTop(const ChooserGeometry& g, int row) { return row * g.gap + (row - 1) * g.cellHeight - 3; }

bool CellAtPoint(const ChooserGeometry& g, int columns, int rows, int x, int y, int& column, int& row) {
    // With gap 24 and width 94, x = 130 gives column 1, but that cell ends before 121, so the edge
    // test below rejects it. The outputs are written only on a hit.
    const int c = static_cast<int>(std::floor(double(x - 3 - g.gap) / (g.cellWidth + g.gap))) + 1;
    const int r = static_cast<int>(std::floor(double(y - g.gap + 3) / (g.cellHeight + g.gap))) + 1;
    if (c < 1 || c > columns || r < 1 || r > rows) return false;
    if (x < CellLeft(g, c) || x >= CellLeft(g, c) + g.cellWidth) return false;
    if (y < CellTop(g, r) || y >= CellTop(g, r) + g.cellHeight) return false;
    column = c;
    row = r;
    return true;
}

std::string IconCaption(const std::string& name) {
    if (name.empty()) return "Error2";
    // The length test comes first because size() - 4 is unsigned and would wrap for shorter names.
    if (name.size() >= 4 && name[name.size() - 4] == '.') return UpperCase(name.substr(0, name.size() - 4));
    if (name.rfind("COLOR ", 0) == 0) {
        const int n = std::atoi(name.c_str() + 6);
        if (n >= 1 && n <= kColorNameCount) return gColorNames[static_cast<std::size_t>(n)].name;
    }
    return name;
}

BackgroundLayout LayOutBackgrounds(const std::vector<std::string>& files, int rows) {
    BackgroundLayout layout;
    layout.rows = std::max(rows, 1);
    std::vector<std::string> names = files;
    for (int i = 1; i <= kColorNameCount; ++i) names.push_back("COLOR " + std::to_string(i));
    const int total = static_cast<int>(names.size());
    // Rounds up: 36 names in 5 rows give 40 / 5 = 8 columns, leaving four cells "null". Name 20
    // lands in column 20 / 5 = 4, row 0.
    layout.columns = (total + layout.rows - 1) / layout.rows;  // Int(n / rows + 0.999)
    layout.files = static_cast<int>(files.size());
    layout.cells.assign(static_cast<std::size_t>(layout.columns),
                        std::vector<std::string>(static_cast<std::size_t>(layout.rows), "null"));
    for (int i = 0; i < total; ++i)
        layout.cells[static_cast<std::size_t>(i / layout.rows)][static_cast<std::size_t>(i % layout.rows)] =
            names[static_cast<std::size_t>(i)];
    return layout;
}
