// The Application Setup dialog: the three start lists, choosing another file, paging the folder list
// through the shown file's folders by position, the two-character screen box and the OK check.
#include "apps/frmAppSetup.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "apps/application.h"
#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/navigation.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogbuttons.h"
#include "platform/forms/msgbox.h"

// Edits the start file, folder and screen held in gAppStartFile, gAppStartFolder and
// gAppStartScreen, and writes them back only when OK accepts the screen number. Choosing a file
// switches shownFile_, refills the folder list from its first page and rebuilds the screen list.
// Folder pages are read by position through FolderNamesFrom, with FolderPageStart remembering
// where the page shown begins. The result goes to the caller through gCancelled, which
// ShowAppSetup turns into its return value.
const char* const kFolderForwardEntry = "[more \xC2\xBB]";
// The bytes are UTF-8, which QString::fromStdString expects. The paging entries are recognised by
// comparing their text, so list and handlers must use these same constants.
const char* const kFolderBackwardEntry = "[more \xC2\xAB]";

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// At least 1, since a page size of 0 would keep the paging entries on the same position.
long PageSize() { return std::max(1, gMaxDispFolder); }

// The numeric value of a text as the old Val read it: blanks, a sign, digits and a fraction.
double LeadingNumber(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    double sign = 1;
    if (text[i] == '+' || text[i] == '-') sign = text[i++] == '-' ? -1 : 1;
    // scale is 0 until the point is met and then the weight of the last decimal read: in "2.5x" it
    // goes to 1, then 0.1, giving 2.5, and the x ends the reading. A second point ends it too.
    double value = 0, scale = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && scale == 0) {
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                scale /= 10;
                value += (c - '0') * scale;
            }
        } else {
            break;
        }
    }
    return sign * value;
}

}  // namespace

// names and more are reset before anything can fail, so after a false for a missing folder view
// the caller holds an empty list. A start below 1 is read as 1.
bool FolderNamesFrom(const std::string& file, long start, long count, std::vector<std::string>& names, bool& more) {
    names.clear();
    more = false;
    if (file.empty() && !gFolderView) return false;
    return AppendFolderNames(file, std::max(start, 1L), count, names, more);
}

frmAppSetup::frmAppSetup(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAppSetup");
    setWindowTitle("Application Setup");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto combo = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setEditable(true);
        // Text typed and confirmed with Enter is not added to the list as a new entry.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(220);
        return box;
    };
    cboFileName = combo("cboFileName");
    cboFolderName = combo("cboFolderName");
    cboScreenNum = combo("cboScreenNum");
    cboScreenNum->lineEdit()->installEventFilter(this);
    forms::MakeOkCancel(this, cmdOK, cmdCancel);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Starting File:", this), 0, 0);
    grid->addWidget(cboFileName, 0, 1);
    grid->addWidget(new QLabel("Starting Folder:", this), 1, 0);
    grid->addWidget(cboFolderName, 1, 1);
    grid->addWidget(new QLabel("Starting Screen #:", this), 2, 0);
    grid->addWidget(cboScreenNum, 2, 1);
    grid->addLayout(forms::ButtonRow({cmdOK, cmdCancel}), 3, 0, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // activated comes from a choice by the user, not from filling the box or setting its index, so
    // loading the lists does not start these handlers.
    connect(cboFileName, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { cboFileName_Click(i); });
    connect(cboFolderName, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { cboFolderName_Click(i); });
    Form_Load();
}

void frmAppSetup::Form_Load() {
    gCancelled = false;
    for (const auto& entry : dosfs::listDirectory(gFileDir, "*.stu"))
        if (!entry.isDirectory && entry.name.size() > 4)
            cboFileName->addItem(Q(entry.name.substr(0, entry.name.size() - 4)));
    // Edit texts are set after their lists are filled, because adding the first item to an empty
    // box makes it current and replaces the text.
    cboFileName->setEditText(Q(gAppStartFile));
    // The empty name makes the first folder page come from the open file.
    shownFile_.clear();
    FillFolderPage(1, false, false);
    cboFolderName->setEditText(Q(gAppStartFolder));
    for (int n = 1; n <= gScreenCount; ++n) cboScreenNum->addItem(Q(std::to_string(n)));
    cboScreenNum->setEditText(Q(gAppStartScreen));
}

// A page shorter than PageSize gets no forward entry. A full page gets one if more rows follow, or
// in any case when forwardNeedsMore is false. With a page size of 20, 20 names and nothing after
// them, the entry appears only in that second case.
void frmAppSetup::FillFolderPage(long start, bool backwardEntry, bool forwardNeedsMore) {
    std::vector<std::string> names;
    bool more = false;
    FolderNamesFrom(shownFile_, start, PageSize(), names, more);
    // Stored with the lower limit applied, so the next paging step counts from the position really
    // shown.
    FolderPageStart = std::max(1L, start);
    cboFolderName->clear();
    if (backwardEntry) cboFolderName->addItem(Q(kFolderBackwardEntry));
    for (const std::string& name : names) cboFolderName->addItem(Q(name));
    if (static_cast<long>(names.size()) == PageSize() && (more || !forwardNeedsMore))
        cboFolderName->addItem(Q(kFolderForwardEntry));
}

void frmAppSetup::cboFileName_Click(int index) {
    const std::string file = S(cboFileName->itemText(index));
    std::vector<std::string> probe;
    bool more = false;
    // Asks for a single folder as a test before anything is changed, so a file that cannot be
    // opened leaves both lists and shownFile_ as they were.
    if (!FolderNamesFrom(file, 1, 1, probe, more)) {
        forms::MsgBox("Goto File Not Found", forms::MB_ICONEXCLAMATION);
        return;
    }
    // Must be set before the fill, which reads it.
    shownFile_ = file;
    FillFolderPage(1, false, false);
    cboFolderName->setEditText(Q(gFolderName));
    const int screens = HighestScreenOf(file);
    // By now the folder list belongs to the new file; the screen list keeps its former entries.
    if (screens == 0) {
        forms::MsgBox("Goto File STU Not Found", forms::MB_ICONEXCLAMATION);
        return;
    }
    cboScreenNum->clear();
    for (int n = 1; n <= screens; ++n) cboScreenNum->addItem(Q(std::to_string(n)));
    for (const char* word : {"FIRST", "LAST", "NEXT", "PREVIOUS"}) cboScreenNum->addItem(word);
    cboScreenNum->setCurrentIndex(0);
}

// The paging entries page through the folders of the file the list shows, by position.
void frmAppSetup::cboFolderName_Click(int index) {
    const std::string item = S(cboFolderName->itemText(index));
    if (item == kFolderForwardEntry) {
        // With 20 folders to a page, a page starting at 1 is followed by one starting at 21. Index
        // 0 now holds the backward entry, so index 1 is the first folder of the page.
        FillFolderPage(FolderPageStart + PageSize(), true, true);
        cboFolderName->setCurrentIndex(1);
        // Choosing an entry closes the drop-down list, so it is opened again for the user to go on
        // choosing.
        cboFolderName->showPopup();
    } else if (item == kFolderBackwardEntry) {
        // A start that falls below 1 is raised to 1 by FillFolderPage. No backward entry is added
        // here, so index 0 is a folder.
        FillFolderPage(FolderPageStart - PageSize(), false, true);
        cboFolderName->setCurrentIndex(0);
        cboFolderName->showPopup();
    }
}

bool frmAppSetup::eventFilter(QObject* watched, QEvent* event) {
    // At most two characters can be typed into the screen box; Backspace always works.
    if (watched == cboScreenNum->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        QLineEdit* box = cboScreenNum->lineEdit();
        // A printable character is refused when the box already holds two, unless text is
        // selected, which the character would replace. Keys with no text or a control character,
        // such as the arrows and Backspace, pass. Returning true keeps the key from the box.
        if (!typed.isEmpty() && typed.at(0).isPrint() && box->text().size() >= 2 && !box->hasSelectedText()) {
            forms::Beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAppSetup::cmdOK_Click() {
    const std::string screen = S(cboScreenNum->currentText());
    // The checks come before any global is written, so a refused screen number leaves the dialog
    // open and the old start values in force. Text without a leading number counts as 0 and is
    // refused.
    if (!(LeadingNumber(TrimBlanks(screen)) > 0)) {
        forms::MsgBox("Invalid Screen Number", forms::MB_ICONEXCLAMATION);
        return;
    }
    std::string folder = S(cboFolderName->currentText());
    // A paging entry left in the box is not a folder name and is stored as no folder.
    if (folder == kFolderForwardEntry || folder == kFolderBackwardEntry) folder.clear();
    gAppStartFile = S(cboFileName->currentText());
    gAppStartFolder = folder;
    // The screen is kept as the text shown, not as the number used for the check.
    gAppStartScreen = screen;
    gCancelled = false;
    accept();
}

void frmAppSetup::cmdCancel_Click() {
    gCancelled = true;
    QDialog::reject();
}

// Both ways of closing end in cmdCancel_Click, which leaves the three start values untouched.
void frmAppSetup::reject() { cmdCancel_Click(); }

// The flag has to be set after the form is constructed, because Form_Load clears it.
bool ShowAppSetup() {
    frmAppSetup form;
    gCancelled = true;  // closed by any other way than OK
    form.exec();
    return !gCancelled;
}
