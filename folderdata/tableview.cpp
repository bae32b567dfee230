// The table view: its columns and rows from the folder view (or the screen's image fields), the 48
// characters each row box shows, the separators at 120 twips a character, scrolling and the keys.
#include "folderdata/tableview.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/fileset.h"
#include "core/navigation.h"
#include "folderdata/folderdata.h"
#include "folderdata/frmViewSelect.h"
#include "platform/forms/application.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/dialogbuttons.h"
#include "present/objectload.h"
#include "present/pictures.h"
#include "present/render.h"

namespace {

// Shows one page of text rows in fixed-width boxes and slides a 48 character window over them.
// Form_Load picks folder rows or image-name rows by gDefinitionType; the fill methods leave rows_,
// boundaries_ and caption_ for ShowRows and placeSeparators to draw from firstChar_ on. Vertical
// scrolling refills the rows, while horizontal scrolling moves firstChar_ from column to column. A
// chosen row ends the dialog through endWithRow, and gCancelled tells ViewByTable which way it
// ended. Filling moves the current record of gDBF.table, so ViewByTable puts it back on a cancel.
constexpr int kCharTwips = 120, kLeftTwips = 540;
constexpr int kRowHeight = 20;
// Integer division: 120 twips give 8 pixels a character, the 540 of the left margin give 36, and
// 48 characters give 384.
int pixels(int twips) { return twips / kTwipsPerPixel; }

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// A cell as in reports: cut to the width (when above 0), padded to it or the folder width, one blank.
std::string tableCell(std::string text, const ReportColumn& c) {
    // Width 4 turns "ABCDEF" into "ABCD " and "AB" into "AB   ". With width 0 the field length
    // just pads and does not cut.
    const int width = c.width > 0 ? c.width : f4len_v(c.column);
    if (c.width > 0 && static_cast<int>(text.size()) > c.width) text.resize(static_cast<std::size_t>(c.width));
    // A negative width would turn into a huge size_t, so it is raised to 0 first.
    return padded(text, static_cast<std::size_t>(std::max(width, 0))) + " ";
}

// Must keep to the width rule of tableCell: FillTableRows places the separators by this one and
// the text by that one.
int columnWidth(const ReportColumn& c) { return c.width > 0 ? c.width : f4len_v(c.column); }

}  // namespace

// Form_Load comes last because it writes to the caption, the row boxes and both scroll bars.
frmTableView::frmTableView(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTableView");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(9.75);
    const int left = pixels(kLeftTwips), width = pixels(kTableShown * kCharTwips);
    lblTableCaption = new QLabel(this);
    lblTableCaption->setObjectName("lblTableCaption");
    lblTableCaption->setFont(courier);
    lblTableCaption->setAutoFillBackground(true);
    lblTableCaption->setStyleSheet("background: rgb(192,192,192); color: yellow;");
    lblTableCaption->setGeometry(left, 8, width, kRowHeight);
    for (int i = 0; i < kTableRows; ++i) {
        auto* row = new QLineEdit(this);
        row->setObjectName(QString("txtTable%1").arg(i));
        row->setFont(courier);
        row->setReadOnly(true);
        row->setFrame(false);
        row->setGeometry(left, 8 + kRowHeight * (i + 1), width, kRowHeight);
        row->setStyleSheet("background: white; color: black;");
        // The filter sees clicks and keys before the line edit does, which lets a read-only box
        // act as a list row.
        row->installEventFilter(this);
        txtTable[static_cast<std::size_t>(i)] = row;
    }
    const int bottom = 8 + kRowHeight * (kTableRows + 1);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName("VScroll1");
    VScroll1->setGeometry(left + width + 2, 8 + kRowHeight, 16, kRowHeight * kTableRows);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName("HScroll1");
    HScroll1->setGeometry(left, bottom + 2, width, 16);
    forms::MakeOkCancel(this, cmdOK, cmdCancel);
    cmdOK->setGeometry(left + width - 170, bottom + 26, 80, 26);
    cmdCancel->setGeometry(left + width - 80, bottom + 26, 80, 26);
    // One pixel in size instead of hidden, since Qt gives no keyboard focus to a hidden widget;
    // SelectRow sends the focus here.
    picKeys = new QWidget(this);
    picKeys->setObjectName("picKeys");
    picKeys->setGeometry(0, 0, 1, 1);
    picKeys->setFocusPolicy(Qt::StrongFocus);
    picKeys->installEventFilter(this);
    setFixedSize(left * 2 + width + 20, bottom + 60);
    connect(cmdOK, &QPushButton::clicked, this, &frmTableView::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTableView::cmdCancel_Click);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmTableView::HScroll1_Change);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmTableView::VScroll1_Change);
    Form_Load();
}

// Puts the form on its first page. The fill call has to come before the scroll bars are set,
// because it produces boundaries_ for the horizontal range and imageFields_ for the vertical one.
void frmTableView::Form_Load() {
    rows_.clear();
    rowFolders_.clear();
    caption_.clear();
    boundaries_.clear();
    columns_.clear();
    gCancelled = false;
    folders_ = gDefinitionType == "TABLE";
    if (folders_) {
        setWindowTitle("Table Spec");
        LoadTableColumns();
        FillTableRows(0);
    } else {
        setWindowTitle("Show Image Names");
        FillImageNameRows(0);
    }
    firstChar_ = 1;
    firstBoundary_ = 1;
    selected_ = 0;
    lblTableCaption->setText(QString::fromStdString(caption_.substr(0, kTableShown)));
    // The change handlers are already connected, so without the block these calls could run them
    // while the state is half reset.
    HScroll1->blockSignals(true);
    // One stop per column: three columns leave two separators and a range of 1 to 3.
    HScroll1->setRange(1, static_cast<int>(boundaries_.size()) + 1);
    HScroll1->setValue(1);
    HScroll1->setEnabled(!boundaries_.empty());
    HScroll1->blockSignals(false);
    hPrevious_ = 1;
    placeSeparators();
    const long count = folders_ ? FolderCountInView() : imageFields_;
    VScroll1->blockSignals(true);
    VScroll1->setEnabled(count > kTableRows);
    if (count > kTableRows) {
        // The last stop still shows a full page: 20 folders give 8 stops, and stop 8 skips 7 rows
        // to show rows 8 to 20.
        const long range = count - (kTableRows - 1);
        VScroll1->setRange(1, static_cast<int>(range));
        VScroll1->setPageStep(std::max(1, static_cast<int>(std::lround((range) / 10.0))));
        VScroll1->setSingleStep(1);
    } else {
        VScroll1->setRange(1, 1);
    }
    VScroll1->setValue(1);
    VScroll1->blockSignals(false);
    ShowRows();
}

void frmTableView::LoadTableColumns() {
    LoadReportColumns(reported_);
    // A copy of the global list, so refills on scrolling use the columns this form was loaded
    // with.
    columns_ = gReportColumns;
}

// Loads up to 13 rows after the first skip folders of the view. It starts at the top on each call
// and walks forward, so the work grows with skip. Without columns or a folder table it returns and
// leaves the earlier contents alone.
void frmTableView::FillTableRows(long skip) {
    if (columns_.empty() || !gDBF.table) return;
    std::vector<std::string> rows;
    std::vector<std::int32_t> folders;
    bool passed = relate4top(gFolderView) == r4eof;
    for (long i = 0; i < skip && !passed; ++i)
        if (relate4skip(gFolderView, 1) != r4success) passed = true;
    while (!passed && !d4eof(gDBF.table) && static_cast<int>(rows.size()) < kTableRows) {
        std::string row;
        for (const ReportColumn& c : columns_) row += tableCell(FormatColumnValue(c.column, c.picture), c);
        rows.push_back(row);
        folders.push_back(static_cast<std::int32_t>(d4recno(gDBF.table)));
        // At the end of the view the relation goes back to its first folder; after a full page
        // with more to come it rests on the folder that follows the page.
        if (relate4skip(gFolderView, 1) != r4success) {
            relate4top(gFolderView);
            passed = true;
        }
    }
    rows_ = rows;
    rowFolders_ = folders;
    boundaries_.clear();
    caption_.clear();
    // A boundary is the zero-based index of the blank that ends a cell: widths 10 and 5 give 10
    // and 16, and the 16 is dropped after the loop. The list cannot be empty there, as columns_
    // was checked on entry.
    int boundary = -1;
    for (const ReportColumn& c : columns_) {
        boundary += columnWidth(c) + 1;
        boundaries_.push_back(boundary);
        caption_ += tableCell(TrimBlanks(c.caption), c);
    }
    boundaries_.pop_back();  // no separator after the last column
}

// Counts all image fields of the screen for the scroll range but builds rows just for the page
// after skip. Reading them moves gSTU.table, so its row is remembered first.
void frmTableView::FillImageNameRows(long skip) {
    rows_.clear();
    rowFolders_.clear();
    imageFields_ = 0;
    const long row = gSTU.table ? d4recno(gSTU.table) : 0;
    for (const ScreenObject& e : std::vector<ScreenObject>(gScreenObjects)) {
        if (e.kind != kImageFieldKind) continue;
        ++imageFields_;
        if (imageFields_ <= skip || static_cast<int>(rows_.size()) >= kTableRows) continue;
        // A record that cannot be reached still counts towards the range but gets no row.
        if (!gSTU.table || d4go(gSTU.table, e.recno) != r4success) continue;
        LoadObjectRecord();
        const ObjectRecord& o = gSTU.object;
        Field4 column = 0;
        if (gDBF.table) {
            FieldNameErrorsOff quiet;
            // Object number 7 has its image name in column P7 of the current folder. A missing
            // column is an expected case here, so field name errors are off for this lookup and
            // the row shows ERROR.
            column = d4field(gDBF.table, "P" + std::to_string(o.objNum));
        }
        const std::string file = column ? TrimBlanks(FieldText(column)) : "ERROR";
        // These widths must agree with boundaries_ below, whose entries are their running sums
        // less one: 21 gives 20, 21 + 50 gives 70, and so on.
        rows_.push_back(padded(TrimBlanks(o.objName), 21) + padded(file, 50) + padded("Unknown", 11) +
                        padded(std::to_string(o.x1), 5) + padded(std::to_string(o.y1), 5) +
                        padded(std::to_string(o.x2 - o.x1), 7) + padded(std::to_string(o.y2 - o.y1), 9));
        rowFolders_.push_back(0);
    }
    // The record is loaded again after the move because gSTU.object still holds the last image
    // field read.
    if (gSTU.table && row >= 1 && row <= d4reccount(gSTU.table)) {
        d4go(gSTU.table, row);
        LoadObjectRecord();
    }
    boundaries_ = {20, 70, 81, 86, 91, 98};
    caption_ = "Image                File Name                                         "
               "Type       X    Y    Width  Height";
}

void frmTableView::ShowRows() {
    const int loaded = static_cast<int>(rows_.size());
    for (int i = 0; i < kTableRows; ++i) {
        QLineEdit* box = txtTable[static_cast<std::size_t>(i)];
        if (i < loaded) {
            const std::string& r = rows_[static_cast<std::size_t>(i)];
            const std::size_t from = static_cast<std::size_t>(firstChar_ - 1);
            // substr throws when its start lies past the end, so a row shorter than the scroll
            // position is shown empty.
            box->setText(QString::fromStdString(from < r.size() ? r.substr(from, kTableShown) : std::string()));
            box->setEnabled(true);
        } else {
            // The first box after the last row gets a line of dashes as an end mark and the others
            // stay blank; a full page of 13 has no such line. Disabling the box makes eventFilter
            // pass it over.
            box->setText(i == loaded ? QString(kTableShown, QLatin1Char('-')) : QString());
            box->setEnabled(false);
        }
    }
}

void frmTableView::placeSeparators() {
    for (QFrame* f : Sep) delete f;
    for (QFrame* f : CapSep) delete f;
    Sep.clear();
    CapSep.clear();
    for (int b : boundaries_) {
        // Boundary 10 with firstChar_ 1 gives position 10 and x = 36 + 80 = 116. With firstChar_
        // 12 it gives -1 and is left out.
        const int position = b - firstChar_ + 1;
        if (position < 1 || position > kTableShown) continue;
        const int x = pixels(kLeftTwips + position * kCharTwips);
        auto* sep = new QFrame(this);
        sep->setObjectName("Sep");
        sep->setFrameShape(QFrame::VLine);
        sep->setGeometry(x, 8 + kRowHeight, 1, kRowHeight * kTableRows);
        // Qt keeps a child hidden when it is created on a window already on screen, so it has to
        // be shown explicitly.
        sep->show();
        auto* cap = new QFrame(this);
        cap->setObjectName("CapSep");
        cap->setFrameShape(QFrame::VLine);
        cap->setGeometry(x, 8, 1, kRowHeight);
        cap->show();
        Sep.push_back(sep);
        CapSep.push_back(cap);
    }
}

// The selection is a box number, not a folder: after a scroll the highlight stays put and stands
// for the row the box now holds.
void frmTableView::SelectRow(int row) {
    if (selected_ > 0) txtTable[static_cast<std::size_t>(selected_ - 1)]->setStyleSheet("background: white; color: black;");
    selected_ = row;
    if (row > 0) txtTable[static_cast<std::size_t>(row - 1)]->setStyleSheet("background: rgb(0,0,140); color: white;");
    picKeys->setFocus();
}

// The way out with a choice, for OK and for a double click. Image rows have no folder to return,
// so gResult keeps its value for them.
void frmTableView::endWithRow(int row) {
    if (row < 1 || row > static_cast<int>(rows_.size())) return;
    gCancelled = false;
    if (folders_) gResult = rowFolders_[static_cast<std::size_t>(row - 1)];
    accept();
}

void frmTableView::cmdOK_Click() {
    if (selected_ == 0) {
        forms::Beep();
        return;
    }
    endWithRow(selected_);
}

void frmTableView::cmdCancel_Click() {
    gCancelled = true;
    // Named in full because the override below calls back here, and a plain reject() would recurse
    // without end. Escape and the window's close button come through that override, so they set
    // gCancelled too.
    QDialog::reject();
}

void frmTableView::reject() { cmdCancel_Click(); }

// The direction comes from comparing with hPrevious_. Separators, caption and rows are then all
// redrawn from the same firstChar_, which keeps them in line.
void frmTableView::HScroll1_Change() {
    const int value = HScroll1->value();
    const bool right = value > hPrevious_;
    hPrevious_ = value;
    // Boundaries are numbered from 1 here, and 0 stands for none, which stops the move at either
    // end.
    const auto b = [this](int k) { return k >= 1 && k <= static_cast<int>(boundaries_.size()) ? boundaries_[static_cast<std::size_t>(k - 1)] : 0; };
    if (right) {
        if (b(firstBoundary_) != 0) {
            // After boundary 10 the next column starts at zero-based 11, which is character 12
            // counted from 1, hence the 2.
            firstChar_ = b(firstBoundary_) + 2;
            ++firstBoundary_;
        }
    } else if (firstChar_ > 1 && b(firstBoundary_ - 1) != 0) {
        --firstBoundary_;
        firstChar_ = firstBoundary_ == 1 ? 1 : b(firstBoundary_ - 1) + 1;
    }
    placeSeparators();
    lblTableCaption->setText(QString::fromStdString(
        static_cast<std::size_t>(firstChar_ - 1) < caption_.size() ? caption_.substr(static_cast<std::size_t>(firstChar_ - 1), kTableShown) : ""));
    ShowRows();
}

void frmTableView::VScroll1_Change() {
    const long skip = VScroll1->value() - 1;
    if (folders_) FillTableRows(skip);
    else FillImageNameRows(skip);
    ShowRows();
}

// Arrow keys move the selection inside the page and scroll once it is at the edge. Setting the
// scroll bar value is enough, since VScroll1_Change then refills the rows.
void frmTableView::KeyDown(int keyCode) {
    const int loaded = static_cast<int>(rows_.size());
    const bool vertical = VScroll1->isEnabled();
    switch (keyCode) {
    case forms::vbKeyRight: HScroll1->setValue(std::min(HScroll1->value() + 1, HScroll1->maximum())); break;
    case forms::vbKeyLeft: HScroll1->setValue(std::max(HScroll1->value() - 1, HScroll1->minimum())); break;
    case forms::vbKeyUp:
        if (selected_ > 1) SelectRow(selected_ - 1);
        else if (vertical && VScroll1->value() > VScroll1->minimum()) VScroll1->setValue(VScroll1->value() - 1);
        else forms::Beep();
        break;
    case forms::vbKeyDown:
        // From box 13 the rows move up by one under a selection that stays in place. With nothing
        // selected, Down starts at box 1.
        if (selected_ < kTableRows && selected_ < loaded) SelectRow(selected_ + 1);
        else if (selected_ == kTableRows && vertical && VScroll1->value() < VScroll1->maximum())
            VScroll1->setValue(VScroll1->value() + 1);
        else forms::Beep();
        break;
    case forms::vbKeyPageUp:
    case forms::vbKeyPageDown: {
        if (!vertical) break;
        const bool up = keyCode == forms::vbKeyPageUp;
        const int end = up ? VScroll1->minimum() : VScroll1->maximum();
        // With 40 folders the stops run from 1 to 28, so Page Down goes 1, 14, 27, 28; the next
        // press selects box 13 and one more beeps.
        if (VScroll1->value() == end) {
            const int row = up ? 1 : std::min(kTableRows, loaded);
            if (selected_ == row) forms::Beep();
            else SelectRow(row);
        } else {
            VScroll1->setValue(up ? std::max(end, VScroll1->value() - kTableRows) : std::min(end, VScroll1->value() + kTableRows));
        }
        break;
    }
    default: break;
    }
}

bool frmTableView::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < kTableRows; ++i) {
        if (watched != txtTable[static_cast<std::size_t>(i)]) continue;
        // A click on a box without a row selects nothing and gets the default handling.
        if (!txtTable[static_cast<std::size_t>(i)]->isEnabled()) break;
        if (event->type() == QEvent::MouseButtonPress) {
            SelectRow(i + 1);
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            SelectRow(i + 1);
            endWithRow(i + 1);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            KeyDown(forms::keyCodeOf(static_cast<QKeyEvent*>(event)->key()));
            return true;
        }
    }
    if (watched == picKeys && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These keys go on to the dialog for its own handling; KeyDown has no case for them and
        // they would be lost.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) return QDialog::eventFilter(watched, event);
        KeyDown(forms::keyCodeOf(key));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowTableView() {
    frmTableView form;
    form.exec();
}

void ViewByTable() {
    if (!gDBF.table) return;
    const long folder = d4recno(gDBF.table);
    gDefinitionType = "TABLE";
    ShowViewSelect();
    if (!gCancelled) {
        // The form loads its columns from the current definitions row while it is constructed, so
        // the row has to be set first.
        d4go(gDEF.table, gDefinitionRec);
        ShowTableView();
    }
    // Tested again because a cancel in either dialog ends up here.
    if (!gCancelled) {
        d4go(gDBF.table, gResult);
        GoToFileFolderScreen("", FieldText(gDBF.dbGotoFID), "");
    } else {
        // Filling the rows moved the folder table, so a cancel returns to the folder that was
        // current at the start.
        d4go(gDBF.table, folder);
    }
}
