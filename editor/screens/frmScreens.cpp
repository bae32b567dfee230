// The screen chooser: loading per mode, the grid drawn cell by cell into its own surface (icons,
// thumbnails, colours, captions, frames and bevels), selection that stays with its folder and screen while
// the grid scrolls, scrolling that copies what is drawn and draws only the uncovered strip, and the
// buttons with the background import and deletion.
#include "editor/screens/frmScreens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstdlib>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/drawservices.h"
#include "core/fileset.h"
#include "core/navigation.h"
#include "core/screenicons.h"
#include "core/tools.h"
#include "editor/screens/backgrounds.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/dc.h"

// Runs the modal chooser and hands its answer back through gScreensMode and gDialogResult, which
// callers read after it closes. Form_Load fixes the geometry, loads the background list or the
// folder columns, and draws the grid into a surface that IconGridBox copies to the window when it
// paints. Selections are kept as absolute positions or as screen flags, while drawing works in
// visible cells, so the scroll bar values convert between the two. Scrolling compares those values
// with the offsets last drawn, which each redraw must therefore record. OK and Cancel write the
// answer before closing; Add and Delete reload the backgrounds and redraw.
std::string gScreensMode;
// After OK this holds the screen number for a single screen, -1 for several screens and 0 for a
// background; after Cancel it is 0.
std::int16_t gDialogResult = 0;

namespace {

constexpr gdi::ColorRef kSelectColour = 0x0000FF;  // red, &H0000FF
constexpr gdi::ColorRef kGridColour = 0xC0C0C0;
constexpr gdi::ColorRef kGrey = 0x808080, kWhite = 0xFFFFFF, kBlack = 0x000000, kMagenta = 0xFF00FF;
constexpr gdi::ColorRef kAreaColour = 0xC0C0C0;  // the grid area's own colour
// The bevels and rings in DrawIconFrame end exactly here, and ClearCells, DrawHeaders and the
// scroll copy use the same reach, so all of them must change together.
constexpr int kFrameReach = 5;                   // frames and bevels reach this far outside a cell
constexpr const char* kCaptionFont = "Arial";
constexpr int kCaptionSize = 8;
constexpr int kBold = 1;

// A function-local static is built on first use, so an opener can be set from another file's
// static initialisation. While it is empty, ShowScreensChooser runs the real dialog.
ScreensChooserOpener& chooserOpener() {
    static ScreensChooserOpener opener;
    return opener;
}

std::string hostOf(const std::string& file) { return dosfs::hostPath(file); }

}  // namespace

// ---- the grid area ---------------------------------------------------------------------------------

IconGridBox::IconGridBox(QWidget* parent) : QWidget(parent) {
    setObjectName("pctIcons");
    // Gives dc_ a surface at once, because paintEvent uses it without a null check.
    resizeSurface(1, 1);
}

IconGridBox::~IconGridBox() = default;

// Replaces the surface, so the old drawing is lost and the grid has to be drawn again. Widget and
// surface get the same size, at least 1 x 1, which lets mouse positions serve directly as grid
// coordinates.
void IconGridBox::resizeSurface(int width, int height) {
    auto surface = gdi::Display::instance().createSurface(std::max(width, 1), std::max(height, 1));
    dc_ = std::make_unique<gdi::DC>(gdi::SurfacePtr(std::move(surface)));
    dc_->setBkMode(gdi::TRANSPARENT);
    setFixedSize(std::max(width, 1), std::max(height, 1));
}

// Only copies the finished surface to the window. Drawing code writes to the DC and then calls
// update() to get here.
void IconGridBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const gdi::Surface& s = dc_->surface();
    QImage image(s.width(), s.height(), QImage::Format_ARGB32);
    // The stride is passed in pixels, hence bytesPerLine() divided by the 4 bytes of an ARGB32
    // pixel.
    s.toArgb32(gdi::Rect{0, 0, s.width(), s.height()}, reinterpret_cast<std::uint32_t*>(image.bits()),
               static_cast<int>(image.bytesPerLine() / 4), &gdi::Display::instance().systemPalette());
    painter.drawImage(0, 0, image);
}

void IconGridBox::mousePressEvent(QMouseEvent* e) {
    int button = forms::kLeftButton;
    if (e->button() == Qt::RightButton) button = forms::kRightButton;
    if (e->button() == Qt::MiddleButton) button = forms::kMiddleButton;
    if (onMouseDown) onMouseDown(button, e->pos().x(), e->pos().y());
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so
// onMouseDown does not see that press.
void IconGridBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (onDblClick) onDblClick(e->pos().x(), e->pos().y());
}

// ---- the form --------------------------------------------------------------------------------------

frmScreens::frmScreens(QWidget* parent) : QDialog(parent) {
    setObjectName("frmScreens");
    setModal(true);
    pctIcons = new IconGridBox(this);
    hsbIcons = new QScrollBar(Qt::Horizontal, this);
    hsbIcons->setObjectName("hsbIcons");
    vsbIcons = new QScrollBar(Qt::Vertical, this);
    vsbIcons->setObjectName("vsbIcons");
    pctSelectColor = new QFrame(this);
    pctSelectColor->setObjectName("pctSelectColor");
    pctSelectColor->setStyleSheet("background-color: #FF0000");
    pctSelectColor->hide();
    const char* captions[] = {"OK", "Cancel", "Add", "Delete"};
    // The position in this array is the index cmdButton_Click switches on, so captions and cases
    // must stay in the same order.
    for (int i = 0; i < 4; ++i) {
        cmdButton[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdButton[i]->setObjectName(QString("cmdButton_%1").arg(i));
        cmdButton[i]->setFixedWidth(kChooserButtonWidth);
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    cmdButton[0]->setDefault(true);
    pctIcons->onMouseDown = [this](int button, int x, int y) { pctIcons_MouseDown(button, x, y); };
    pctIcons->onDblClick = [this](int x, int y) { pctIcons_DblClick(x, y); };
    // valueChanged also fires when code moves or re-ranges a bar, so methods that set the bars
    // themselves block the signals and draw afterwards.
    connect(hsbIcons, &QScrollBar::valueChanged, this, [this] { hsbIcons_Change(); });
    connect(vsbIcons, &QScrollBar::valueChanged, this, [this] { vsbIcons_Change(); });
    layOut();
}

frmScreens::~frmScreens() = default;

void frmScreens::layOut() {
    auto* grid = new QVBoxLayout;
    auto* across = new QHBoxLayout;
    across->addWidget(pctIcons);
    across->addWidget(vsbIcons);
    grid->addLayout(across);
    grid->addWidget(hsbIcons);
    grid->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : cmdButton) buttons->addWidget(b);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(8, 8, 8, 8);  // the grid 8 pixels in from the window's corner
    all->addLayout(grid);
    all->addLayout(buttons);
    // The dialog follows its size hint, so it resizes itself when the grid area changes or a
    // scroll bar is shown or hidden.
    all->setSizeConstraint(QLayout::SetFixedSize);
    // The keys move among the buttons only: OK, Cancel, Add, Delete.
    hsbIcons->setFocusPolicy(Qt::NoFocus);
    vsbIcons->setFocusPolicy(Qt::NoFocus);
    pctIcons->setFocusPolicy(Qt::NoFocus);
}

// gScreensMode must hold the mode before this call, since Form_Load reads it; by the time it
// returns, the button code has replaced it or left it beside gDialogResult.
int frmScreens::run() {
    Form_Load();
    const int rc = exec();
    Form_Unload();
    return rc;
}

void frmScreens::Form_Load() {
    forms::setScreenPointer(forms::Pointer::Hourglass);
    selectedColumn_ = selectedRow_ = 0;
    lastColumn_ = lastRow_ = 0;
    // Offsets of what is on the surface, as opposed to the scroll bar values, which say what
    // should be there.
    drawnColumnOffset_ = drawnRowOffset_ = 0;
    firstImage_ = true;
    imagesDrawn_ = 0;
    selectColour_ = kSelectColour;
    gridColour_ = kGridColour;

    geometry_ = ChooserGeometryFor(ChooserModeOf(gScreensMode), gScreenWidthPx, gScreenHeightPx);
    setWindowTitle(QString::fromStdString(ChooserCaption(gScreensMode)));
    columns_ = geometry_.visibleColumns;
    rows_ = geometry_.visibleRows;
    if (geometry_.mode == 0) {
        LoadBackgroundIcons();
    } else {
        // Several-screen mode keeps its selection in the screen flags rather than in
        // selectedColumn_, so flags left from before would show as selected.
        if (geometry_.mode == 2) ClearScreenFlags();
        totalRows_ = gScreenCount;
        totalColumns_ = static_cast<int>(FolderCountInView());
    }
    // Sized with the counts that fit, before they are cut to the totals. The area therefore has
    // room when an import adds columns, and AddBackground need not resize it.
    pctIcons->resizeSurface(GridAreaWidth(geometry_, columns_), GridAreaHeight(geometry_, rows_));
    columns_ = std::min(columns_, totalColumns_);
    rows_ = std::min(rows_, totalRows_);

    // Without the blockers a changed value would start ScrollIconGrid before the folder columns
    // are loaded.
    QSignalBlocker h(hsbIcons), v(vsbIcons);
    hsbIcons->setValue(0);
    vsbIcons->setValue(0);
    hsbIcons->setVisible(totalColumns_ > columns_);
    // The value is the number of columns scrolled off to the left: 12 columns with 5 visible give
    // 0 to 7, and 7 shows columns 8 to 12.
    hsbIcons->setRange(0, std::max(0, totalColumns_ - columns_));
    hsbIcons->setPageStep(std::max(1, columns_));
    vsbIcons->setVisible(totalRows_ > rows_);
    vsbIcons->setRange(0, std::max(0, totalRows_ - rows_));
    vsbIcons->setPageStep(std::max(1, rows_));
    cmdButton[2]->setVisible(geometry_.mode == 0);
    cmdButton[3]->setVisible(geometry_.mode == 0);

    // Needs the cut columns_ and the reset scroll value, and must come before the redraw, which
    // indexes folderIds_ and folderNames_.
    if (geometry_.mode != 0) LoadFolderColumns();
    RedrawIconGrid();
    forms::setScreenPointer(forms::Pointer::Default);
}

void frmScreens::Form_Unload() {
    // Blocked so that resetting the bars does not redraw a grid that is going away.
    QSignalBlocker h(hsbIcons), v(vsbIcons);
    hsbIcons->hide();
    vsbIcons->hide();
    hsbIcons->setValue(0);
    vsbIcons->setValue(0);
    // Takes back the fade flag ShowImage set with the first picture.
    obutil::SetFadeFlag(0);
    ResetDrawClip();  // the image library's clip area back to the canvas
}

// Escape and the window's close button arrive here, so they clear the answer just as Cancel does.
void frmScreens::reject() { cmdButton_Click(1); }

void frmScreens::Close(int result) {
    // From here cmdButton_Click returns at once, so a late click or reject() cannot overwrite the
    // answer already stored.
    closing_ = true;
    done(result);
}

// ---- lists ------------------------------------------------------------------------------------------

void frmScreens::LoadBackgroundIcons() {
    // Positions refer to the list about to be replaced, so the selection is dropped on every
    // reload, including after an import or deletion.
    selectedColumn_ = selectedRow_ = 0;
    lastColumn_ = lastRow_ = 0;
    bool found = false;
    const std::vector<std::string> files = ListBackgroundThumbnails(&found);
    // Loading goes on after the message, so the colour cells are still offered without the
    // directory.
    if (!found)
        forms::MsgBox("Background Path: '" + TrimBlanks(gBackgroundPath) + "' Not Found", forms::MB_OK);
    // The table gets as many rows as fit on the screen, so backgrounds spread sideways and, with
    // at least one visible row, need no vertical scrolling.
    backgrounds_ = LayOutBackgrounds(files, std::max(geometry_.visibleRows, 1));
    totalColumns_ = backgrounds_.columns;
    totalRows_ = backgrounds_.rows;
}

// Looks up the folders of the visible columns only; entry c - 1 belongs to visible column c. A
// column without a folder keeps id 0 and an empty name.
void frmScreens::LoadFolderColumns() {
    folderIds_.assign(static_cast<std::size_t>(columns_), 0);
    folderNames_.assign(static_cast<std::size_t>(columns_), std::string());
    for (int c = 1; c <= columns_; ++c) {
        long id = 0;
        std::string name;
        if (FolderAtViewPosition(hsbIcons->value() + c, id, name)) {
            folderIds_[static_cast<std::size_t>(c - 1)] = id;
            folderNames_[static_cast<std::size_t>(c - 1)] = name;
        }
    }
}

std::string frmScreens::IconCellFile(int column, int row) const {
    if (geometry_.mode == 0) {
        // Visible cells count from 1 and the table from 0: column 2 with the bar at 3 reads table
        // column 2 + 3 - 1 = 4.
        const int c = column + hsbIcons->value() - 1, r = row + vsbIcons->value() - 1;
        if (c < 0 || c >= backgrounds_.columns || r < 0 || r >= backgrounds_.rows) return "null";
        return backgrounds_.cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    }
    if (column < 1 || column > static_cast<int>(folderIds_.size())) return {};
    // folderIds_ already follows the horizontal scroll, so only the row needs its offset added to
    // become a screen number.
    return ScreenIconFile(folderIds_[static_cast<std::size_t>(column - 1)], row + vsbIcons->value());
}

// Several-screen mode asks the flag of the folder and screen; the other modes compare absolute
// positions. Either way the selection stays with its item while the grid scrolls. A
// selectedColumn_ of 0 matches no cell, as c starts at 1.
bool frmScreens::IconSelected(int column, int row) const {
    const int c = column + hsbIcons->value(), r = row + vsbIcons->value();
    if (geometry_.mode == 2) {
        if (column < 1 || column > static_cast<int>(folderIds_.size())) return false;
        return ScreenFlag(folderIds_[static_cast<std::size_t>(column - 1)], r);
    }
    return c == selectedColumn_ && r == selectedRow_;
}

// ---- drawing ----------------------------------------------------------------------------------------

void frmScreens::RedrawIconGrid() {
    // Draws everything from nothing. It is used after loading and whenever a scroll leaves no
    // drawn cell to reuse.
    gdi::DC* dc = pctIcons->dc();
    dc->resetClip();
    dc->fillRect(gdi::Rect{0, 0, dc->width(), dc->height()}, kAreaColour);
    DrawIconStrip(1, columns_, 1, rows_);
    DrawHeaders();
    // ScrollIconGrid measures its next step from these, so they must match what was just drawn.
    drawnColumnOffset_ = hsbIcons->value();
    drawnRowOffset_ = vsbIcons->value();
    pctIcons->update();
}

void frmScreens::DrawHeaders() {
    if (geometry_.mode == 0) return;
    gdi::DC* dc = pctIcons->dc();
    // The bands end where the first cell's frame begins. With a gap of 19 the first cell lies at
    // (22, 16), leaving 17 pixels on the left for numbers and 11 on top for folder names.
    const int firstLeft = CellLeft(geometry_, 1) - kFrameReach, firstTop = CellTop(geometry_, 1) - kFrameReach;
    // Both margins are wiped first because the captions change with every scroll and text alone
    // would be written over the old.
    dc->fillRect(gdi::Rect{0, 0, dc->width(), firstTop}, kAreaColour);
    dc->fillRect(gdi::Rect{0, 0, firstLeft, dc->height()}, kAreaColour);
    for (int c = 1; c <= columns_; ++c) {
        const std::string& name = folderNames_[static_cast<std::size_t>(c - 1)];
        const bool current = folderIds_[static_cast<std::size_t>(c - 1)] == gFolderId;
        const int left = CellLeft(geometry_, c);
        DrawCentredText(left, left + geometry_.cellWidth - 1, 0, TrimBlanks(name), current ? kMagenta : kBlack, kBold);
    }
    for (int r = 1; r <= rows_; ++r) {
        // Screen numbers count from 1, so the first row shows the scroll value plus one.
        const int screen = r + vsbIcons->value();
        const std::string number = std::to_string(screen);
        std::int16_t metrics[2] = {0, 0}, extent[2] = {0, 0};
        obutil::TextDimensions(dc, kCaptionFont, kCaptionSize, kBold, number.c_str(), metrics, extent);
        const int top = CellTop(geometry_, r) + (geometry_.cellHeight - extent[1]) / 2;
        obutil::DisplayText(dc, kCaptionFont, kCaptionSize, kBold, 1, static_cast<std::int16_t>(top),
                            screen == gScreenNo ? kMagenta : kBlack, number.c_str());
    }
}

void frmScreens::DrawCentredText(int left, int right, int top, const std::string& text, std::uint32_t colour,
                                 int style) {
    if (text.empty()) return;
    gdi::DC* dc = pctIcons->dc();
    std::int16_t metrics[2] = {0, 0}, extent[2] = {0, 0};
    obutil::TextDimensions(dc, kCaptionFont, kCaptionSize, static_cast<std::int16_t>(style), text.c_str(), metrics,
                           extent);
    // The right edge is inclusive. A cell from 27 to 120 is 94 wide, so a text 30 wide starts at
    // 27 + 64 / 2 = 59. Text wider than the cell sticks out on both sides.
    const int x = left + (right - left + 1 - extent[0]) / 2;
    obutil::DisplayText(dc, kCaptionFont, kCaptionSize, static_cast<std::int16_t>(style), static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(top), colour, text.c_str());
}

bool frmScreens::ShowImage(const std::string& file, int x, int y) {
    gdi::DC* dc = pctIcons->dc();
    // The library's clip area is set to the grid surface with inclusive corners; Form_Unload puts
    // it back for the canvas.
    obutil::SETDLLCLIPAREA(0, 0, static_cast<std::int16_t>(dc->width() - 1), static_cast<std::int16_t>(dc->height() - 1));
    std::int16_t flags = 0;
    // Only the first picture after Form_Load gets the fade flag and the non-zero flags; later
    // ones, including those drawn by scrolling, are shown with 0.
    if (firstImage_) {
        obutil::SetFadeFlag(1);
        flags = 3;
        firstImage_ = false;
    }
    // Counts attempts, so a picture that fails to load is included.
    ++imagesDrawn_;
    const std::string host = hostOf(file);
    return obutil::showtga(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, host.c_str(), flags) == 0;
}

// Clears whole cells with their frames and the caption space below, up to the next row's frame.
// Background row 1 covers 16 to 104, and row 2's frame starts at 104. Both ranges are inclusive,
// and a reversed one clears nothing.
void frmScreens::ClearCells(int firstColumn, int lastColumn, int firstRow, int lastRow) {
    if (firstColumn > lastColumn || firstRow > lastRow) return;
    gdi::DC* dc = pctIcons->dc();
    const int left = CellLeft(geometry_, firstColumn) - kFrameReach;
    const int right = CellLeft(geometry_, lastColumn) + geometry_.cellWidth + kFrameReach;
    const int top = CellTop(geometry_, firstRow) - kFrameReach;
    const int bottom = CellTop(geometry_, lastRow) + geometry_.cellHeight + geometry_.gap - kFrameReach;
    dc->fillRect(gdi::Rect{left, top, right, bottom}, kAreaColour);
}

void frmScreens::DrawIconStrip(int firstColumn, int lastColumn, int firstRow, int lastRow) {
    for (int c = firstColumn; c <= lastColumn; ++c)
        for (int r = firstRow; r <= lastRow; ++r) DrawIconCell(c, r);
}

// Takes a visible cell and expects its place to be cleared already, because a "null" cell returns
// without drawing and the captions do not wipe what lies beneath them.
void frmScreens::DrawIconCell(int column, int row) {
    gdi::DC* dc = pctIcons->dc();
    const int x = CellLeft(geometry_, column), y = CellTop(geometry_, row);
    const int w = geometry_.cellWidth, h = geometry_.cellHeight;
    const std::string file = IconCellFile(column, row);
    if (geometry_.mode == 0) {
        if (file == "null") return;
        if (file.rfind("COLOR ", 0) == 0) {
            // The text after "COLOR " is an index into gColorNames, counted from 1; a number
            // outside the table is painted with colour 0, black.
            const int n = std::atoi(file.c_str() + 6);
            const gdi::ColorRef colour =
                n >= 1 && n <= kColorNameCount ? gColorNames[static_cast<std::size_t>(n)].value : 0;
            dc->fillRect(gdi::Rect{x, y, x + w, y + h}, colour);
        } else {
            std::string dir = TrimBlanks(gBackgroundPath);
            if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
            ShowImage(dir + file, x, y);
        }
        // The frame's last pixel row is y + h + 4, so the caption starts after one empty row.
        DrawCentredText(x, x + w - 1, y + h + kFrameReach + 1, IconCaption(file), kBlack, 0);
    } else {
        // The picture is tried only when icons are switched on and a file is named. A failed load
        // counts as not drawn and gets the "No Icon" text too.
        const bool drawn = gUseIcons != 0 && !file.empty() && ShowImage(file, x, y);
        if (!drawn) {
            dc->fillRect(gdi::Rect{x, y, x + w, y + h}, kAreaColour);
            std::int16_t metrics[2] = {0, 0}, extent[2] = {0, 0};
            obutil::TextDimensions(dc, kCaptionFont, kCaptionSize, kBold, "No Icon", metrics, extent);
            DrawCentredText(x, x + w - 1, y + (h - extent[1]) / 2, "No Icon", kGrey, kBold);
        }
    }
    // Comes last so that a picture running past the cell edge cannot cover the frame.
    DrawIconFrame(column, row, IconSelected(column, row));
}

// Draws only outside the cell's rectangle, so a change of selection can repaint the frame without
// loading the picture again.
void frmScreens::DrawIconFrame(int column, int row, bool selected) {
    gdi::DC* dc = pctIcons->dc();
    const int x = CellLeft(geometry_, column), y = CellTop(geometry_, row);
    const int r = x + geometry_.cellWidth, b = y + geometry_.cellHeight;  // exclusive edges of the cell
    // A one-pixel bevel d pixels outside the cell: light on top and left, dark on the bottom and right.
    const auto bevel = [&](int d, gdi::ColorRef light, gdi::ColorRef dark) {
        dc->fillRect(gdi::Rect{x - d, y - d, r + d, y - d + 1}, light);
        dc->fillRect(gdi::Rect{x - d, y - d, x - d + 1, b + d}, light);
        // The dark sides are drawn after the light ones and so take the two corners they share.
        dc->fillRect(gdi::Rect{x - d, b + d - 1, r + d, b + d}, dark);
        dc->fillRect(gdi::Rect{r + d - 1, y - d, r + d, b + d}, dark);
    };
    bevel(1, kGrey, kWhite);  // sunken, at the cell's edge
    const gdi::ColorRef colour = selected ? selectColour_ : gridColour_;
    // Three nested one-pixel frames at distances 2, 3 and 4 make a ring three pixels wide between
    // the two bevels.
    for (int d = 2; d <= 4; ++d) dc->frameRect(gdi::Rect{x - d, y - d, r + d, b + d}, gdi::Brush{gdi::Brush::Solid, colour});
    bevel(kFrameReach, kWhite, kGrey);  // raised, four pixels outside the sunken one
    pctIcons->update();
}

// ---- scrolling --------------------------------------------------------------------------------------

void frmScreens::hsbIcons_Change() { ScrollIconGrid(); }
void frmScreens::vsbIcons_Change() { ScrollIconGrid(); }

// Both bars end up here. The step is taken from the difference to the last drawn offsets, so it
// does not matter which bar moved or how far.
void frmScreens::ScrollIconGrid() {
    const int dx = hsbIcons->value() - drawnColumnOffset_, dy = vsbIcons->value() - drawnRowOffset_;
    if (dx == 0 && dy == 0) return;
    // After a step of a full page or more no drawn cell stays visible, so copying would gain
    // nothing.
    if (std::abs(dx) >= columns_ || std::abs(dy) >= rows_) {
        if (geometry_.mode != 0) LoadFolderColumns();
        RedrawIconGrid();
        return;
    }
    gdi::DC* dc = pctIcons->dc();
    const int pitchX = geometry_.cellWidth + geometry_.gap, pitchY = geometry_.cellHeight + geometry_.gap;
    const int left = CellLeft(geometry_, 1) - kFrameReach, top = CellTop(geometry_, 1) - kFrameReach;
    dc->resetClip();
    // Moves the cells that stay visible by whole pitches. With backgrounds and dx = 1 the source
    // starts at 22 + 118 = 140, the frame of column 2, and lands on column 1. Source and target
    // overlap on the same surface, so bitBlt has to cope with that.
    dc->bitBlt(left, top, dc->width() - left, dc->height() - top, dc, left + dx * pitchX, top + dy * pitchY,
               gdi::SRCCOPY);
    // Must be done before any cell is drawn, since IconCellFile and IconSelected take the folder
    // from folderIds_.
    if (geometry_.mode != 0) {
        // The folders of the columns move along; only the new columns are looked up.
        std::vector<long> ids(static_cast<std::size_t>(columns_), 0);
        std::vector<std::string> names(static_cast<std::size_t>(columns_));
        for (int c = 1; c <= columns_; ++c) {
            // With 5 columns and dx = 2, columns 1 to 3 take the entries of 3 to 5, and 4 and 5
            // are looked up. Separate vectors keep a move to the right from overwriting entries
            // still to be read.
            const int from = c + dx;
            if (from >= 1 && from <= columns_) {
                ids[static_cast<std::size_t>(c - 1)] = folderIds_[static_cast<std::size_t>(from - 1)];
                names[static_cast<std::size_t>(c - 1)] = folderNames_[static_cast<std::size_t>(from - 1)];
            } else {
                long id = 0;
                std::string name;
                if (FolderAtViewPosition(hsbIcons->value() + c, id, name)) {
                    ids[static_cast<std::size_t>(c - 1)] = id;
                    names[static_cast<std::size_t>(c - 1)] = name;
                }
            }
        }
        folderIds_ = std::move(ids);
        folderNames_ = std::move(names);
    }
    if (dx > 0) {
        // With 5 columns and dx = 2 the uncovered ones are 4 and 5. They still hold old pixels
        // after the copy, so they are cleared before being drawn.
        ClearCells(columns_ - dx + 1, columns_, 1, rows_);
        DrawIconStrip(columns_ - dx + 1, columns_, 1, rows_);
    } else if (dx < 0) {
        ClearCells(1, -dx, 1, rows_);
        DrawIconStrip(1, -dx, 1, rows_);
    }
    // Rows: the columns drawn just now are whole already.
    const int keptFirst = dx < 0 ? -dx + 1 : 1, keptLast = dx > 0 ? columns_ - dx : columns_;
    if (dy > 0) {
        // Limited to the kept columns so that no picture is loaded twice when both bars have
        // moved.
        ClearCells(keptFirst, keptLast, rows_ - dy + 1, rows_);
        DrawIconStrip(keptFirst, keptLast, rows_ - dy + 1, rows_);
    } else if (dy < 0) {
        ClearCells(keptFirst, keptLast, 1, -dy);
        DrawIconStrip(keptFirst, keptLast, 1, -dy);
    }
    // The copy starts at the first cell's frame and leaves the margins alone, so names and numbers
    // still show the old position until this call.
    DrawHeaders();
    drawnColumnOffset_ = hsbIcons->value();
    drawnRowOffset_ = vsbIcons->value();
    pctIcons->update();
}

// ---- selecting --------------------------------------------------------------------------------------

void frmScreens::pctIcons_MouseDown(int, int x, int y) {
    int c = 0, r = 0;
    // Clicks on gaps and margins change nothing, so a selection cannot be cleared by clicking
    // beside it.
    if (!CellAtPoint(geometry_, columns_, rows_, x, y, c, r)) return;
    const int column = c + hsbIcons->value(), row = r + vsbIcons->value();
    if (geometry_.mode == 2) {
        const long folder = folderIds_[static_cast<std::size_t>(c - 1)];
        // Each click turns the screen's flag over, and the frame is then drawn from the flag as
        // read back.
        SetScreenFlag(folder, row, !ScreenFlag(folder, row));
        DrawIconFrame(c, r, IconSelected(c, r));
        return;
    }
    // A second click on the selected cell keeps it selected.
    if (column == lastColumn_ && row == lastRow_) return;
    // Keeps the unused cells at the end of the last column from becoming the answer of OK.
    if (geometry_.mode == 0 && IconCellFile(c, r) == "null") return;
    // The previous cell may have been scrolled out of sight. With lastColumn_ = 2 and the bar at 4
    // it would be visible column -2, so no frame is repainted; it is drawn unselected when it
    // scrolls back in.
    const int lastC = lastColumn_ - hsbIcons->value(), lastR = lastRow_ - vsbIcons->value();
    selectedColumn_ = column;
    selectedRow_ = row;
    if (lastColumn_ > 0 && lastC >= 1 && lastC <= columns_ && lastR >= 1 && lastR <= rows_)
        DrawIconFrame(lastC, lastR, false);
    DrawIconFrame(c, r, true);
    lastColumn_ = column;
    lastRow_ = row;
}

void frmScreens::pctIcons_DblClick(int x, int y) {
    if (geometry_.mode == 2) {
        // Stands in for the press Qt did not report, so two quick clicks turn the flag over twice.
        pctIcons_MouseDown(forms::kLeftButton, x, y);  // the second press of the pair
        return;
    }
    // The first press has already selected the cell, so the position is not needed again.
    cmdButton_Click(0);
}

// ---- buttons ----------------------------------------------------------------------------------------

void frmScreens::cmdButton_Click(int index) {
    if (closing_) return;
    switch (index) {
    case 0:
        // The mode is taken from geometry_ because gScreensMode is overwritten with the answer
        // here. With nothing selected the answer is an empty string.
        if (geometry_.mode == 0) {
            gDialogResult = 0;
            gScreensMode.clear();
            if (selectedColumn_ > 0) {
                const std::string& cell = backgrounds_.cells[static_cast<std::size_t>(selectedColumn_ - 1)]
                                                            [static_cast<std::size_t>(selectedRow_ - 1)];
                if (cell.rfind("COLOR ", 0) == 0) {
                    const int n = std::atoi(cell.c_str() + 6);
                    // The cell holds a table index, but the caller gets the colour value itself in
                    // decimal after "COLOR ".
                    if (n >= 1 && n <= kColorNameCount)
                        gScreensMode = "COLOR " + std::to_string(gColorNames[static_cast<std::size_t>(n)].value);
                } else {
                    // The answer is the name without its extension in capitals: "Sky.T16" is
                    // returned as "SKY".
                    gScreensMode = IconCaption(cell);
                }
            }
        } else if (geometry_.mode == 1) {
            long id = 0;
            std::string name;
            // Looked up by absolute position, since folderIds_ covers only the visible columns and
            // the selected one may have been scrolled away.
            if (selectedColumn_ > 0 && FolderAtViewPosition(selectedColumn_, id, name)) {
                gScreensMode = name;
                gDialogResult = static_cast<std::int16_t>(selectedRow_);
            } else {
                gScreensMode.clear();
                gDialogResult = 0;
            }
        } else {
            // The chosen screens are in the screen flags; -1 only tells the caller that OK was
            // pressed, and gScreensMode keeps the mode.
            gDialogResult = -1;
        }
        Close(QDialog::Accepted);
        break;
    case 1:
        gScreensMode.clear();
        gDialogResult = 0;
        Close(QDialog::Rejected);
        break;
    case 2:
        if (geometry_.mode == 0) AddBackground();
        break;
    case 3:
        if (geometry_.mode == 0) DeleteBackground();
        break;
    default: break;
    }
}

void frmScreens::AddBackground() {
    // The dialog belongs to frmTools, so each field used here is set or cleared, lest an earlier
    // use show through.
    forms::CommonDialog& dialog = frmTools().Dialog;
    dialog.filter =
        "Image Files (all)|*.tga;*.pcx;*.gif;*.tif;*.bmp|Image Files (*.tga)|*.tga|Image Files (*.pcx)|*.pcx|"
        "Image Files (*.gif)|*.gif|Image Files (*.tif)|*.tif|Image Files (*.bmp)|*.bmp";
    dialog.filterIndex = 1;
    dialog.initDir = dosfs::hostPath(gProgramDir);
    dialog.dialogTitle = "Select Background File";
    dialog.flags = forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY;
    dialog.defaultExt.clear();
    dialog.fileName.clear();
    if (dialog.ShowOpen() == forms::kDialogOk) {
        ImportBackground(dialog.fileName);
        // Reloads whether or not the import succeeded, which also drops the selection.
        LoadBackgroundIcons();
        // The totals may have changed, so the visible counts are cut again from what fits rather
        // than from their present values.
        columns_ = std::min(geometry_.visibleColumns, totalColumns_);
        rows_ = std::min(geometry_.visibleRows, totalRows_);
        // A shrinking range can move the bar's value; the redraw below covers that and records the
        // new offset.
        QSignalBlocker h(hsbIcons);
        hsbIcons->setRange(0, std::max(0, totalColumns_ - columns_));
        hsbIcons->setVisible(totalColumns_ > columns_);
        RedrawIconGrid();
    }
    // Runs after a cancelled dialog as well.
    ChangeToFileDirectory();
}

void frmScreens::DeleteBackground() {
    if (selectedColumn_ <= 0) return;
    // Reverses the column-major layout: column 5, row 1 with 5 rows gives 4 * 5 + 0 = 20. With 20
    // files, numbered 0 to 19, that is already the first colour.
    const int place = (selectedColumn_ - 1) * backgrounds_.rows + (selectedRow_ - 1);
    if (place >= backgrounds_.files) return;  // colour cells cannot be deleted
    const std::string caption = IconCaption(
        backgrounds_.cells[static_cast<std::size_t>(selectedColumn_ - 1)][static_cast<std::size_t>(selectedRow_ - 1)]);
    std::string dir = TrimBlanks(gBackgroundPath);
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    // The stem with ".*" is what goes: DeleteBackgroundFiles matches any extension, so the
    // thumbnails and the full-size files are removed together.
    if (forms::MsgBox("Delete Background Files '" + dir + caption + ".*'?", forms::MB_OKCANCEL) != forms::IDOK) return;
    DeleteBackgroundFiles(caption);
    LoadBackgroundIcons();
    // rows_ can stay, as the layout is made with the same number of rows each time; only the
    // number of columns depends on the files.
    columns_ = std::min(geometry_.visibleColumns, totalColumns_);
    QSignalBlocker h(hsbIcons);
    // With 5 columns visible and the bar at 2, going from 7 columns to 6 cuts the maximum to 1 and
    // Qt pulls the value back with it.
    hsbIcons->setRange(0, std::max(0, totalColumns_ - columns_));
    hsbIcons->setVisible(totalColumns_ > columns_);
    RedrawIconGrid();
}

// ---- opening ----------------------------------------------------------------------------------------

void ShowScreensChooser(const std::string& mode) {
    // Set before the opener is asked, so a replacement finds the mode in the same place as the
    // form and can leave its answer there.
    gScreensMode = mode;
    if (chooserOpener()) {
        chooserOpener()(mode);
        return;
    }
    // The dialog is modal over the canvas's window; without a canvas it opens with no parent.
    QWidget* parent = gCanvas ? gCanvas->window() : nullptr;
    frmScreens chooser(parent);
    chooser.run();
}

// Returns the opener that was set before, so a caller can put it back afterwards. Passing an empty
// one brings back the real dialog.
ScreensChooserOpener SetScreensChooserOpener(ScreensChooserOpener opener) {
    ScreensChooserOpener previous = std::move(chooserOpener());
    chooserOpener() = std::move(opener);
    return previous;
}
