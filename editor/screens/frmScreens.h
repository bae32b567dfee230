// The screen chooser frmScreens in its five modes: a scrollable grid of cells (screen icons by folder and
// screen, or the background thumbnails and the 16 colours), the selection, OK, Cancel, and for backgrounds
// Add and Delete. gScreensMode names the mode on the way in and carries the text result on the way out;
// gDialogResult the numeric one.
#pragma once

#include <QDialog>
#include <functional>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/screens/chooser_layout.h"

class QPushButton;
class QScrollBar;
class QFrame;
namespace gdi {
class DC;
}

extern std::string gScreensMode;
extern std::int16_t gDialogResult;

// The grid area: a gdi surface the chooser draws into, shown as it is, with its mouse presses.
class IconGridBox : public QWidget {
public:
    explicit IconGridBox(QWidget* parent);
    ~IconGridBox() override;
    void resizeSurface(int width, int height);
    gdi::DC* dc() const { return dc_.get(); }
    std::function<void(int button, int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onDblClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    std::unique_ptr<gdi::DC> dc_;
};

class frmScreens : public QDialog {
public:
    explicit frmScreens(QWidget* parent = nullptr);
    ~frmScreens() override;

    // Loads for the mode in gScreensMode, then shows the chooser modally until a button closes it.
    int run();

    IconGridBox* pctIcons = nullptr;
    QScrollBar* hsbIcons = nullptr;
    QScrollBar* vsbIcons = nullptr;
    std::array<QPushButton*, 4> cmdButton{};  // 0 OK, 1 Cancel, 2 Add, 3 Delete
    QFrame* pctSelectColor = nullptr;         // hidden swatch holding the selection colour

    // ---- the events --------------------------------------------------------------------------
    void Form_Load();
    void Form_Unload();
    // A press on the grid at (x, y) of the grid area. A double click is OK where one cell is chosen
    // (Background, Overview, Goto); where screens are picked it is a second click that toggles again.
    void pctIcons_MouseDown(int button, int x, int y);
    void pctIcons_DblClick(int x, int y);
    void cmdButton_Click(int index);
    void hsbIcons_Change();
    void vsbIcons_Change();

    // ---- state, readable by tests ----------------------------------------------------------------
    const ChooserGeometry& geometry() const { return geometry_; }
    int mode() const { return geometry_.mode; }
    int visibleColumns() const { return columns_; }
    int visibleRows() const { return rows_; }
    int totalColumns() const { return totalColumns_; }
    int totalRows() const { return totalRows_; }
    const BackgroundLayout& backgrounds() const { return backgrounds_; }
    // The selected cell in whole-grid coordinates (from 1); 0, 0 for none.
    int selectedColumn() const { return selectedColumn_; }
    int selectedRow() const { return selectedRow_; }
    // Cells drawn from their files since the chooser opened (image files read).
    int imagesDrawn() const { return imagesDrawn_; }

    // The file of visible cell (column, row) and the caption of a name.
    std::string IconCellFile(int column, int row) const;
    bool IconSelected(int column, int row) const;

protected:
    void reject() override;

private:
    void LoadBackgroundIcons();
    void LoadFolderColumns();
    void RedrawIconGrid();
    void DrawIconStrip(int firstColumn, int lastColumn, int firstRow, int lastRow);
    void DrawHeaders();
    void DrawIconCell(int column, int row);
    void DrawIconFrame(int column, int row, bool selected);
    void ScrollIconGrid();
    void ClearCells(int firstColumn, int lastColumn, int firstRow, int lastRow);
    void DrawCentredText(int left, int right, int top, const std::string& text, std::uint32_t colour, int style);
    bool ShowImage(const std::string& file, int x, int y);
    void AddBackground();
    void DeleteBackground();
    void Close(int result);
    void layOut();

    ChooserGeometry geometry_;
    int columns_ = 0, rows_ = 0;
    int totalColumns_ = 0, totalRows_ = 0;
    int drawnColumnOffset_ = 0, drawnRowOffset_ = 0;
    int selectedColumn_ = 0, selectedRow_ = 0;  // whole grid, from 1
    int lastColumn_ = 0, lastRow_ = 0;          // the last clicked cell, whole grid
    std::vector<long> folderIds_;               // per visible column
    std::vector<std::string> folderNames_;
    BackgroundLayout backgrounds_;
    std::uint32_t selectColour_ = 0, gridColour_ = 0;
    bool firstImage_ = true;
    int imagesDrawn_ = 0;
    bool closing_ = false;
};

// Opens the chooser in the mode given (gScreensMode), modally; its results are in gScreensMode and
// gDialogResult. Tests put their own opener in place.
void ShowScreensChooser(const std::string& mode);
using ScreensChooserOpener = std::function<void(const std::string& mode)>;
ScreensChooserOpener SetScreensChooserOpener(ScreensChooserOpener opener);
