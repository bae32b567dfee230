// Report columns and pages, printing them line by line, PrintFile's dispatch, the image-field pick
// of the Image print choice, and the "Report Format" and "Select Print Option" dialogs.
#include "folderdata/report.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/fileutil.h"
#include "core/base/frmMessage.h"
#include "core/base/globals.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "folderdata/folderdata.h"
#include "folderdata/search.h"
#include "platform/forms/application.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/dialogbuttons.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/printer.h"
#include "present/pictures.h"
#include "present/render.h"
#include "present/show/buttons.h"

// Prints the folders of the current view as a paged report and runs the dialogs around it.
// PrintFile dispatches on gPrintOption; for a report, PrintReport moves gDEF.table to a
// definitions row and PrintReportPages loops over the pages. Each pass refills gReportColumns and
// then gReportPage, which FormatReportRows builds from those columns, before the lines go to the
// printer. The formatter walks gFolderView from its top every time, so the count of folders
// already printed is what carries the position from page to page. frmReportInfo edits the margins,
// headers and footers in the same definitions row that the printing reads.
std::vector<ReportColumn> gReportColumns;
ReportPage gReportPage;

namespace {

constexpr const char* kDataBaseNotValid = "ERROR:  DataBase Not Valid";
constexpr int kPrinterError = 482;

// Val rounded: the leading number of the trimmed text, 0 without one.
int roundedValue(const std::string& text) {
    const std::string t = TrimBlanks(text);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The second test turns the words strtod accepts as infinity or not-a-number into 0.
    if (end == t.c_str() || !std::isfinite(v)) return 0;
    // Clamping first keeps the result inside an int. Halves round away from zero, so 2.5 gives 3.
    return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// A text cut to width (when above 0) and padded to width, or to the folder width when width is 0,
// plus one blank.
std::string cellOf(std::string text, const ReportColumn& c) {
    const int width = c.width > 0 ? c.width : f4len_v(c.column);
    // With width 5, "Springfield" becomes "Sprin" and "Ann" is padded to five, each followed by
    // the blank. With width 0 nothing is cut, so a formatted text longer than the folder column
    // keeps its full length.
    if (c.width > 0 && static_cast<int>(text.size()) > c.width) text.resize(static_cast<std::size_t>(c.width));
    if (static_cast<int>(text.size()) < width) text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    return text + " ";
}

// Only the right side is stripped, so an indented header keeps its indent.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The lines up to the last one that is not blank.
std::vector<std::string> linesUpToLast(const std::vector<Field4>& fields) {
    std::vector<std::string> lines;
    // Blank lines between filled ones survive: "A", "", "C", "", "" gives three lines, and the
    // empty middle one still takes a line on the page.
    for (Field4 f : fields) lines.push_back(trimRight(FieldText(f)));
    while (!lines.empty() && TrimBlanks(lines.back()).empty()) lines.pop_back();
    return lines;
}

}  // namespace

void ParseColumnSpec(const std::string& text, int& order, int& width) {
    const std::string t = TrimBlanks(text);
    const std::size_t comma = t.find(',');
    if (comma == std::string::npos) {
        // Without a comma the width is 0, which cellOf reads as the width of the folder column.
        order = roundedValue(t);
        width = 0;
        return;
    }
    order = roundedValue(t.substr(0, comma));
    // A negative width becomes 0. "2,15" gives order 2 and width 15, while ",10" gives order 0,
    // which keeps the column out of the report.
    width = std::max(0, roundedValue(t.substr(comma + 1)));
}

void LoadReportColumns(bool& reported) {
    gReportColumns.clear();
    for (const DataFieldEntry& e : EnumerateDataFields()) {
        // The same object number finds the column specification in the definitions row and the
        // data column in the folder table.
        const Field4 definition = DefinitionColumn(e.objNum);
        if (!definition) {
            if (!reported) forms::MsgBox(kDataBaseNotValid, forms::MB_ICONEXCLAMATION);
            reported = true;
            // The columns gathered so far stay and are still sorted, so the caller goes on with a
            // shorter list.
            break;
        }
        const Field4 column = FolderColumn(e.objNum);
        int order = 0, width = 0;
        ParseColumnSpec(FieldText(definition), order, width);
        // Order 0, which a blank specification also gives, means not printed. Negative orders are
        // kept and sort to the front.
        if (order != 0 && column) gReportColumns.push_back({column, order, width, e.name, e.picture});
    }
    std::stable_sort(gReportColumns.begin(), gReportColumns.end(),
                     [](const ReportColumn& a, const ReportColumn& b) { return a.order < b.order; });
}

int FormatReportRows(long skip, int rowsPerPage, int width) {
    // The page has rowsPerPage rows from the start, and unused ones stay empty, so the footer
    // lands at the same height on every page.
    gReportPage.rows.assign(static_cast<std::size_t>(std::max(rowsPerPage, 0)), std::string());
    gReportPage.title.clear();
    // passed means that no folder is left to read; an empty view sets it at once.
    bool passed = relate4top(gFolderView) == r4eof;
    for (long i = 0; i < skip && !passed; ++i)
        if (relate4skip(gFolderView, 1) != r4success) passed = true;
    int filled = 0;
    bool anyCell = false;
    while (!passed && !d4eof(gDBF.table) && filled < rowsPerPage) {
        std::string row;
        for (std::size_t c = 0; c < gReportColumns.size(); ++c) {
            const ReportColumn& col = gReportColumns[c];
            const std::string cell = cellOf(FormatColumnValue(col.column, col.picture), col);
            const std::string next = c == 0 ? cell : row + "|" + cell;
            // A column that does not fit is dropped whole, together with those behind it. Widths
            // 10 and 20 make cells of 11 and 21, so both need 11 + 1 + 21 = 33 places; at a width
            // of 30 only the first is printed.
            if (static_cast<int>(next.size()) > width) break;
            row = next;
            anyCell = true;
        }
        gReportPage.rows[static_cast<std::size_t>(filled++)] = row;
        if (relate4skip(gFolderView, 1) != r4success) {
            // Going back to the top keeps the view from being left past its last folder.
            relate4top(gFolderView);
            passed = true;
        }
    }
    // Reached for an empty view, for no columns, or when the first column alone is wider than the
    // page. Returning 0 ends the caller's page loop.
    if (!anyCell) {
        std::fill(gReportPage.rows.begin(), gReportPage.rows.end(), std::string());
        return 0;
    }
    // The total goes one row below the last folder, leaving an empty row between them, and only
    // where space remains. With 20 rows, 16 folders put it at index 17, while 17 folders leave it
    // out. A page with more to follow is full, so it never carries the line.
    if (filled + 3 < rowsPerPage)
        gReportPage.rows[static_cast<std::size_t>(filled + 1)] = "*** Folders Printed = " + std::to_string(skip + filled);
    // Captions use the same cell format and width limit as the rows, so titles stand over their
    // columns as long as the texts fit their widths.
    for (std::size_t c = 0; c < gReportColumns.size(); ++c) {
        const std::string cell = cellOf(TrimBlanks(gReportColumns[c].caption), gReportColumns[c]);
        const std::string next = c == 0 ? cell : gReportPage.title + "|" + cell;
        if (static_cast<int>(next.size()) > width) break;
        gReportPage.title = next;
    }
    // passed is already set when the last folder fills the last row, so a folder count that is an
    // exact multiple of the page size gives no extra empty page.
    return filled == rowsPerPage && !passed ? 1 : 0;
}

void PrintReportPages() {
    if (!gDBF.table || !gDEF.table) return;
    const long folder = d4recno(gDBF.table);
    const int top = f4int(gDEF.dbTpMargin), bottom = f4int(gDEF.dbBtMargin);
    const int leftMargin = f4int(gDEF.dbLtMargin), rightMargin = f4int(gDEF.dbRtMargin);
    const int lines = f4int(gDEF.dbLines), spaces = f4int(gDEF.dbSpaces);
    // With margins 6, 6, 10 and 10 on 60 lines of 80 spaces, this leaves 48 lines and 60 places.
    // Two headers and one footer then give 48 - (1 + 2 + 5) = 40 rows.
    const int usableLines = lines - top - bottom, usableWidth = spaces - rightMargin - leftMargin;
    const std::vector<std::string> headers =
        linesUpToLast({gDEF.dbHddr1, gDEF.dbHddr2, gDEF.dbHddr3, gDEF.dbHddr4, gDEF.dbHddr5});
    const std::vector<std::string> footers = linesUpToLast({gDEF.dbFtr1, gDEF.dbFtr2, gDEF.dbFtr3});
    const int H = static_cast<int>(headers.size()), F = static_cast<int>(footers.size());
    const int rowsPerPage = usableLines - (F + H + 5);
    if (rowsPerPage < 1 || usableWidth < 1) {
        forms::MsgBox("ERROR:  The Report Format Leaves no Room for Folder Rows", forms::MB_ICONEXCLAMATION);
        return;
    }
    forms::Printer& p = forms::printer();
    // Beside margin, headers, footers and rows, a page prints six lines: two empty ones, the title
    // and the rule above the rows, and two empty ones below. With a bottom margin of 0 that comes
    // to one line more than the row's line count, so the layout grows to hold it.
    p.setLayout(spaces, std::max(lines, top + H + F + rowsPerPage + 6));
    const int column = std::max(1, leftMargin);
    const std::int32_t definition = static_cast<std::int32_t>(d4recno(gDEF.table));
    long printed = 0;
    // Declared outside the loop so that the column error is shown once per report and not once per
    // page.
    bool reported = false;
    for (bool last = false; !last;) {
        for (int i = 0; i < top; ++i) p.printEmptyLine();
        // LoadReportColumns reads the current row, so each page starts by returning to the
        // definition.
        d4go(gDEF.table, definition);
        LoadReportColumns(reported);
        // printed is the number of folders to skip. With 40 rows and 90 folders the calls skip 0,
        // 40 and 80, and the third returns 0 and ends the loop after its page is printed.
        if (FormatReportRows(printed, rowsPerPage, usableWidth) == 1) printed += rowsPerPage;
        else last = true;
        for (const std::string& h : headers) p.printAt(column, h);
        p.printEmptyLine();
        p.printEmptyLine();
        p.printAt(column, gReportPage.title);
        // The rule is as long as the longest row without its trailing blanks; the title is not
        // measured.
        std::size_t longest = 0;
        for (const std::string& r : gReportPage.rows) longest = std::max(longest, trimRight(r).size());
        p.printAt(column, std::string(longest, '-'));
        for (const std::string& r : gReportPage.rows) {
            // Empty rows still feed a line, which holds the footer in place.
            if (r.empty()) p.printEmptyLine();
            else p.printAt(column, r);
        }
        p.printEmptyLine();
        p.printEmptyLine();
        for (const std::string& f : footers) p.printAt(column, f);
        p.newPage();
    }
    if (!p.endDoc()) FileErrorAction(kPrinterError, "Printer error: " + p.error());
    // Formatting has moved the folder table through the view, so both tables return to the records
    // they were on at the start.
    d4go(gDBF.table, folder);
    d4go(gDEF.table, definition);
}

void PrintReport(std::int32_t reportRec) {
    if (reportRec > 0) {
        d4go(gDEF.table, reportRec);
        PrintReportPages();
    } else {
        // With "PRN" set, ViewBySearch keeps the kind and returns straight after the choice,
        // without applying a search or changing the folder shown.
        gDefinitionType = "PRN";
        ViewBySearch();
        if (!gCancelled) {
            d4go(gDEF.table, gDefinitionRec);
            PrintReportPages();
        }
    }
    gCancelled = true;
    // A "PRN" left here would make the next View by search offer reports instead of search
    // criteria. Both globals end the same way whether or not anything was printed.
    gDefinitionType.clear();
}

void PrintScreen() {}

void PrintImageField() {
    const bool any = std::any_of(gScreenObjects.begin(), gScreenObjects.end(),
                                 [](const ScreenObject& e) { return e.kind == kImageFieldKind; });
    // Checked before pick mode starts, since without an image field there would be nothing to
    // click on.
    if (!any) {
        forms::MsgBox("There are no image fields on this screen", forms::MB_ICONEXCLAMATION);
        gCancelled = true;
        return;
    }
    ShowMessageWindow("Print Image", "Select Image To Print");
    gActionState = kActionPickImage;
    gCancelled = false;
    // Cleared so that a -1 left from earlier is not taken for a pick. The wait that follows also
    // ends when the file is closed.
    gResult = 0;
    // The canvas ends the pick: a left click on an image field (gResult -1) or the right button.
    while (!gCancelled && gFileOpen) forms::DoEvents();
    HideMessageWindow();
    gCancelled = gResult == -1;
    gActionState = kActionIdle;
}

void PrintFile() {
    ShowPrintOptions();
    if (gCancelled) return;
    switch (gPrintOption) {
    // Record 0 makes PrintReport ask which definition to use.
    case 1: PrintReport(0); break;
    case 2: PrintScreen(); break;
    case 3: PrintImageField(); break;
    default: break;
    }
}

// ---- frmReportInfo ----------------------------------------------------------------------------------

frmReportInfo::frmReportInfo(bool newReport, QWidget* parent) : QDialog(parent) {
    setObjectName("frmReportInfo");
    setWindowTitle("Report Format");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Each call adds one grid row and advances the shared counter, so the order of the calls is
    // the order on screen.
    const auto box = [&](const QString& name, const QString& label, int maxLength) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(maxLength);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row++, 1);
        return edit;
    };
    for (int i = 0; i < 5; ++i) txtHeader[static_cast<std::size_t>(i)] = box("txtHeader", QString("Header %1:").arg(i + 1), 70);
    for (int i = 0; i < 3; ++i) txtFooter[static_cast<std::size_t>(i)] = box("txtFooter", QString("Footer %1:").arg(i + 1), 70);
    txtTopMargin = box("txtTopMargin", "Top Margin:", 3);
    txtBottomMargin = box("txtBottomMargin", "Bottom Margin:", 3);
    txtLeftMargin = box("txtLeftMargin", "Left Margin:", 3);
    txtRightMargin = box("txtRightMargin", "Right Margin:", 3);
    txtLines = box("txtLines", "Lines:", 3);
    txtSpaces = box("txtSpaces", "Spaces:", 3);
    // The key filter covers the margins alone; the range check in cmdOK_Click covers all six
    // numbers.
    for (QLineEdit* e : {txtTopMargin, txtBottomMargin, txtLeftMargin, txtRightMargin})
        forms::events(*e).keyPress = [](int& key) { key = DigitKeyFilter(key); };
    layout->addLayout(grid);
    forms::MakeOkCancel(this, cmdOK, cmdCancel);
    layout->addLayout(forms::ButtonRow({cmdOK, cmdCancel}));
    connect(cmdOK, &QPushButton::clicked, this, &frmReportInfo::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReportInfo::cmdCancel_Click);
    // Comes last because it writes into the boxes made above.
    Form_Load(newReport);
}

void frmReportInfo::Form_Load(bool newReport) {
    const std::array<Field4, 5> headers{gDEF.dbHddr1, gDEF.dbHddr2, gDEF.dbHddr3, gDEF.dbHddr4, gDEF.dbHddr5};
    const std::array<Field4, 3> footers{gDEF.dbFtr1, gDEF.dbFtr2, gDEF.dbFtr3};
    // This array, columns and defaults are matched by index, so all three must keep the same
    // order.
    const std::array<QLineEdit*, 6> numbers{txtTopMargin, txtBottomMargin, txtLeftMargin, txtRightMargin, txtLines, txtSpaces};
    const std::array<Field4, 6> columns{gDEF.dbTpMargin, gDEF.dbBtMargin, gDEF.dbLtMargin, gDEF.dbRtMargin, gDEF.dbLines, gDEF.dbSpaces};
    // A new report gets only numbers; its header and footer boxes stay empty and the row is not
    // read.
    if (newReport) {
        const std::array<int, 6> defaults{6, 6, 10, 10, 60, 80};
        for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i]->setText(QString::number(defaults[i]));
        return;
    }
    // Character columns are padded with blanks, which would otherwise fill the box behind the
    // text.
    for (std::size_t i = 0; i < headers.size(); ++i) txtHeader[i]->setText(QString::fromStdString(trimRight(FieldText(headers[i]))));
    for (std::size_t i = 0; i < footers.size(); ++i) txtFooter[i]->setText(QString::fromStdString(trimRight(FieldText(footers[i]))));
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i]->setText(QString::number(f4int(columns[i])));
}

void frmReportInfo::cmdOK_Click() {
    // Ties a box to its column, label and upper limit, so that checking and storing run over one
    // table.
    struct NumberBox {
        QLineEdit* box;
        Field4 column;
        const char* label;
        int most;
    };
    const NumberBox numbers[] = {{txtTopMargin, gDEF.dbTpMargin, "Top Margin", 99},
                                 {txtBottomMargin, gDEF.dbBtMargin, "Bottom Margin", 99},
                                 {txtRightMargin, gDEF.dbRtMargin, "Right Margin", 99},
                                 {txtLeftMargin, gDEF.dbLtMargin, "Left Margin", 99},
                                 {txtLines, gDEF.dbLines, "Lines", 999},
                                 {txtSpaces, gDEF.dbSpaces, "Spaces", 999}};
    // All six numbers are checked before anything is assigned, so a refused value leaves the row
    // untouched and the dialog open. An empty box counts as 0. Whether the values together leave
    // room for rows is decided only in PrintReportPages.
    for (const NumberBox& n : numbers) {
        const int v = roundedValue(n.box->text().toStdString());
        if (v < 0 || v > n.most) {
            forms::MsgBox(std::string(n.label) + " must be between 0 and " + std::to_string(n.most), forms::MB_ICONEXCLAMATION);
            n.box->setFocus();
            n.box->selectAll();
            return;
        }
    }
    const std::array<Field4, 5> headers{gDEF.dbHddr1, gDEF.dbHddr2, gDEF.dbHddr3, gDEF.dbHddr4, gDEF.dbHddr5};
    const std::array<Field4, 3> footers{gDEF.dbFtr1, gDEF.dbFtr2, gDEF.dbFtr3};
    // Assignments go to the current definitions row, so the caller must have moved the table there
    // before opening the dialog.
    for (std::size_t i = 0; i < headers.size(); ++i) f4assign(headers[i], txtHeader[i]->text().toStdString());
    for (std::size_t i = 0; i < footers.size(); ++i) f4assign(footers[i], txtFooter[i]->text().toStdString());
    for (const NumberBox& n : numbers) f4assign_int(n.column, roundedValue(n.box->text().toStdString()));
    d4flush(gDEF.table);
    gDefChanged = true;
    gCancelled = false;
    accept();
}

void frmReportInfo::cmdCancel_Click() {
    gCancelled = true;
    QDialog::reject();
}

void frmReportInfo::reject() { cmdCancel_Click(); }

void ShowReportInfo(bool newReport) {
    frmReportInfo form(newReport);
    // Preset so that only a completed OK clears it, which PrintFile and the definition list rely
    // on for dialogs like this.
    gCancelled = true;
    form.exec();
}

// ---- frmPrintOpt ------------------------------------------------------------------------------------

frmPrintOpt::frmPrintOpt(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPrintOpt");
    setWindowTitle("Select Print Option");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    optReport = new QRadioButton("Report", this);
    optReport->setObjectName("optReport");
    optScreen = new QRadioButton("Screen", this);
    optScreen->setObjectName("optScreen");
    optImage = new QRadioButton("Image", this);
    optImage->setObjectName("optImage");
    optScreen->setChecked(true);
    for (QRadioButton* r : {optReport, optScreen, optImage}) layout->addWidget(r);
    forms::MakeOkCancel(this, cmdOK, cmdCancel);
    layout->addLayout(forms::ButtonRow({cmdOK, cmdCancel}, false));
    connect(cmdOK, &QPushButton::clicked, this, &frmPrintOpt::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrintOpt::cmdCancel_Click);
}

void frmPrintOpt::cmdOK_Click() {
    // Screen is the fallback, so it needs no test of its own.
    gPrintOption = optReport->isChecked() ? 1 : optImage->isChecked() ? 3 : 2;
    gCancelled = false;
    accept();
}

void frmPrintOpt::cmdCancel_Click() {
    gCancelled = true;
    QDialog::reject();
}

void frmPrintOpt::reject() { cmdCancel_Click(); }

void ShowPrintOptions() {
    frmPrintOpt form;
    gCancelled = true;
    form.exec();
}
