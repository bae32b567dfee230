// The Goto button dialog on the button framework: its rows (effect, speed, time-out, bookmark), the
// destination boxes with their refills and paging, the screen chooser and the destination link list.
#include "editor/dialogs/frmGotoButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

#include "common/fileutil.h"
#include "core/base/dialogservices.h"
#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/dialogs/destination.h"
#include "editor/dialogs/dialogs.h"
#include "editor/editor_globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/msgbox.h"

namespace {

// Edits the destination, transition and time-out of a Goto button held in gSTU.object. The shared
// button framework builds the rows of the table, and the code here adds the file, folder and
// screen boxes, whose lists depend on each other: leaving the file box with a new text refills the
// other two and then the link list. Loading copies the record into the boxes, and saveKind copies
// them back. Until the dialog is visible the link list is read from the record instead, so loading
// has to keep the record up to date too.
constexpr int kGotoKind = 15;
constexpr int kFileLength = 50;
constexpr int kFolderLength = 20;
constexpr int kScreenLength = 20;
// These lead the screen list and the first folder page, so they take indexes 0 to 3 and the first
// real entry is index 4, a position cboGotoFile_LostFocus relies on.
const char* const kWords[] = {"<First>", "<Last>", "<Next>", "<Previous>"};
// Shown in the file box when the record's file text is blank; saveKind turns it back into an empty
// text.
const char* const kCurrentFile = "<Current>";

// Named in the form row and also called by Form_Load for a new object. The cleared destination
// texts are only a start: Form_Load replaces them once the boxes are filled.
void GotoDefaults(ObjectRecord& o) {
    o.commonC[0].clear();
    o.commonC[1].clear();
    o.commonC[2].clear();
    o.commonN[0] = 1;
    o.commonN[1] = 0;
    o.commonN[2] = 0;
}

// Speed accepts two typed characters but its range is 1 to 9, while the time-out accepts a decimal
// point because it is typed in seconds.
const ControlRow kGotoControls[] = {
    {.name = "cboFadeEffect", .kind = ControlKind::List, .caption = "Effect:", .frame = "Transition",
     .field = RecordField::Common3N, .fillList = [](QComboBox& list) { FillTransitionList(list); }},
    {.name = "txtSpeed", .kind = ControlKind::Number, .caption = "Speed:", .frame = "Transition", .maxLength = 2,
     .keys = KeyRule::Digits, .field = RecordField::Common1N, .check = &kSpeedCheck, .spin = "spnSpeed", .low = 1,
     .high = 9},
    {.name = "txtTimeOut", .kind = ControlKind::Seconds, .caption = "Time Out: ", .frame = nullptr, .maxLength = 8,
     .keys = KeyRule::DigitsAndPoint, .field = RecordField::Common2N, .check = &kTimeOutCheck},
    {.name = "chkBookmark", .kind = ControlKind::Check, .caption = "Bookmark", .frame = nullptr,
     .field = RecordField::OptionDigit, .position = 1},
};

// A missing box reads as an empty text, so ListDestinationButtons can search a dialog for the
// boxes without testing each result.
std::string Text(const QComboBox* combo) { return combo ? combo->currentText().toStdString() : std::string(); }

}  // namespace

// The values go by position: 30 is the font name length, true asks for the options panel, and the
// empty last value means the form has no choosers.
const ButtonFormRow kGotoButtonForm{"frmGotoButton", "Enter GoTo Button Information", kGotoKind, 30, true,
                                    "cboLinkButton", GotoDefaults, kGotoControls, {}};

frmGotoButton::frmGotoButton() : ButtonDialog(kGotoButtonForm) {}

void frmGotoButton::addKindControls(QBoxLayout& into) {
    QGroupBox* destination = frame("Destination", "fraDestination");
    // The cast holds only as long as frame() gives its group box a grid layout.
    auto* grid = static_cast<QGridLayout*>(destination->layout());
    cboGotoFile = comboBox("cboGotoFile", true, kFileLength);
    cboGotoFolder = comboBox("cboGotoFolder", true, kFolderLength);
    cboGotoScreen = comboBox("cboGotoScreen", true, kScreenLength);
    grid->addWidget(label("File:", destination), 0, 0);
    grid->addWidget(cboGotoFile, 0, 1);
    grid->addWidget(label("Folder:", destination), 1, 0);
    grid->addWidget(cboGotoFolder, 1, 1);
    grid->addWidget(label("Screen:", destination), 2, 0);
    grid->addWidget(cboGotoScreen, 2, 1);
    QPushButton* icons = commandButton("cmdIcons", "Icons");
    grid->addWidget(icons, 3, 1);
    into.addWidget(destination);

    forms::ControlEvents& file = forms::events(*cboGotoFile);
    // The text is remembered on entry so that passing through the box without a change does not
    // reset the folder and screen.
    file.gotFocus = [this] {
        SelectAllText(*cboGotoFile->lineEdit());
        fileOnFocus_ = Text(cboGotoFile);
    };
    file.lostFocus = [this] { cboGotoFile_LostFocus(); };
    // A new folder or screen changes only which buttons can be linked to, so these two relist the
    // buttons and leave the other lists alone.
    forms::events(*cboGotoFolder).lostFocus = [this] { ListDestinationButtons(*this); };
    forms::events(*cboGotoScreen).lostFocus = [this] { ListDestinationButtons(*this); };
    // The activated signal comes from a user's choice and not from setCurrentIndex, so the refills
    // in this class do not start paging.
    connect(cboGotoFolder, &QComboBox::activated, this, [this](int index) { cboGotoFolder_Click(index); });
    connect(icons, &QPushButton::clicked, this, [this] { cmdIcons_Click(); });
}

void frmGotoButton::Form_Load() {
    ObjectRecord& o = gSTU.object;
    // The defaults must be in the record before the controls below are loaded from it.
    if (gNewObject) GotoDefaults(o);
    EnableOptionsPanel(*this, false);
    ShowFontControls(*this);
    ShowObjectName(*this);
    control<QComboBox>("cboLinkButton")->setEditText(QString::fromStdString(o.linkButt));
    loadControlRows();

    // The four characters of the extension are cut off, so "LESSON.stu" is listed as "LESSON"; a
    // name that is nothing but the extension is skipped.
    for (const dosfs::DirEntry& entry : dosfs::listDirectory(gFileDir, "*.stu"))
        if (!entry.isDirectory && entry.name.size() > 4) cboGotoFile->addItem(QString::fromStdString(entry.name.substr(0, entry.name.size() - 4)));
    cboGotoFile->insertItem(0, kCurrentFile);
    fillFolderPage("", 1);
    fillScreenList(gScreenCount);

    // The texts are set after the lists are filled, because adding the first item to an empty
    // combo box selects it and would overwrite the text.
    cboGotoFile->setEditText(TrimBlanks(o.commonC[0]).empty() ? QString(kCurrentFile) : QString::fromStdString(o.commonC[0]));
    cboGotoFolder->setEditText(QString::fromStdString(o.commonC[1]));
    cboGotoScreen->setEditText(QString::fromStdString(o.commonC[2]));
    // A new button points at the place being edited: the open file, the current folder and the
    // current screen.
    if (gNewObject) {
        cboGotoFile->setEditText(kCurrentFile);
        const std::string folder = UpperCase(TrimBlanks(gFolderName));
        SelectComboText(*cboGotoFolder, folder);
        // A current folder beyond the first page is still the destination, by its name.
        if (!folder.empty() && TrimBlanks(Text(cboGotoFolder)) != folder)
            cboGotoFolder->setEditText(QString::fromStdString(folder));
        SelectComboText(*cboGotoScreen, std::to_string(gScreenNo));
        // The choices go into the record as well, since a link listing made before the dialog is
        // visible reads them there. The file text is the word "<Current>" itself until saveKind
        // empties it.
        o.commonC[0] = Text(cboGotoFile);
        o.commonC[1] = Text(cboGotoFolder);
        o.commonC[2] = Text(cboGotoScreen);
        gNewObject = false;
    }
    LoadButtonOptions(*this);
    setFullHeight(false);
}

// The keyword is recognised in any case and with blanks around it, so " <current> " is saved as an
// empty text. Any other file text is kept as typed, cut to its field length like the folder and
// screen.
void frmGotoButton::saveKind() {
    ObjectRecord& o = gSTU.object;
    const std::string file = Text(cboGotoFile);
    o.commonC[0] = UpperCase(TrimBlanks(file)) == "<CURRENT>" ? std::string() : file.substr(0, kFileLength);
    o.commonC[1] = Text(cboGotoFolder).substr(0, kFolderLength);
    o.commonC[2] = Text(cboGotoScreen).substr(0, kScreenLength);
}

void frmGotoButton::fillLinkButtons() { ListDestinationButtons(*this); }

// Clearing an editable combo box also empties its edit field, so the text is taken first and put
// back afterwards.
void frmGotoButton::clearKeepingText(QComboBox& combo) {
    const QString shown = combo.currentText();
    combo.clear();
    combo.setEditText(shown);
}

bool frmGotoButton::fillFolderPage(const std::string& source, long start) {
    FolderPage page;
    // The page is read before anything changes; on failure the old list, source and start stay
    // valid together and the caller decides what to do.
    if (!ReadFolderPage(source, start, page)) return false;
    pageSource_ = source;
    pageStart_ = start;
    const QString shown = cboGotoFolder->currentText();
    cboGotoFolder->clear();
    // A later page begins with the backward entry in place of the four keywords, so its first
    // folder is at index 1.
    if (start > 1)
        cboGotoFolder->addItem(QString::fromUtf8(kBackwardPageEntry));
    else
        for (const char* word : kWords) cboGotoFolder->addItem(word);
    for (const std::string& name : page.names) cboGotoFolder->addItem(QString::fromStdString(name));
    if (page.more) cboGotoFolder->addItem(QString::fromUtf8(kForwardPageEntry));
    cboGotoFolder->setEditText(shown);
    return true;
}

// Screen n lands at index n + 3, after the four keywords; a count of 0 leaves the keywords alone.
void frmGotoButton::fillScreenList(int count) {
    const QString shown = cboGotoScreen->currentText();
    cboGotoScreen->clear();
    for (const char* word : kWords) cboGotoScreen->addItem(word);
    for (int n = 1; n <= count; ++n) cboGotoScreen->addItem(QString::number(n));
    cboGotoScreen->setEditText(shown);
}

void frmGotoButton::cboGotoFile_LostFocus() {
    const std::string text = Text(cboGotoFile);
    if (text == fileOnFocus_) return;
    // Stored before the work starts, so a second loss of focus with the same text returns at once.
    fileOnFocus_ = text;
    // While the flag is set cboGotoFolder_Click ignores the folder list; the guard object clears
    // it on each of the returns below.
    refilling_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{refilling_};

    const std::string file = TrimBlanks(text);
    const QString currentFolder = QString::fromStdString(gFolderName);
    if (NamesOpenFile(file)) {
        // The open file's folders and screens are its work tables' and the view's, not the saved ones.
        fillFolderPage("", 1);
        cboGotoFolder->setEditText(currentFolder);
        fillScreenList(gScreenCount);
        cboGotoScreen->setCurrentIndex(4);
        ListDestinationButtons(*this);
        return;
    }
    // Without a table to read, the lists still belong to the earlier file and are emptied, but the
    // typed texts stay.
    if (!OtherFileExists(file, ".dbf")) {
        clearKeepingText(*control<QComboBox>("cboLinkButton"));
        clearKeepingText(*cboGotoFolder);
        clearKeepingText(*cboGotoScreen);
        return;
    }
    // If the folders cannot be read, the earlier file's list is dropped rather than offered for
    // this one.
    if (!fillFolderPage(file, 1)) clearKeepingText(*cboGotoFolder);
    cboGotoFolder->setEditText(currentFolder);
    const int screens = OtherFileScreenCount(file);
    if (screens == 0) {
        forms::MsgBox("Goto File STU Not Found", forms::MB_OK | forms::MB_ICONEXCLAMATION);
        return;
    }
    fillScreenList(screens);
    // Index 4 is screen 1, just past the four keywords.
    cboGotoScreen->setCurrentIndex(4);
    ListDestinationButtons(*this);
}

void frmGotoButton::cboGotoFolder_Click(int index) {
    // A choice made before the dialog is shown or during a refill is not a request to page, and an
    // ordinary folder needs no further work here.
    if (!isVisible() || refilling_) return;
    const QString item = cboGotoFolder->itemText(index);
    const bool forward = item == QString::fromUtf8(kForwardPageEntry);
    if (!forward && item != QString::fromUtf8(kBackwardPageEntry)) return;
    cboGotoFolder->hidePopup();
    const long size = FolderPageSize();
    // With a page size of 100, forward from 1 starts at 101 and backward from 101 returns to 1;
    // the lower bound stops a backward step from going before the first folder.
    const long start = forward ? pageStart_ + size : std::max(1L, pageStart_ - size);
    if (!fillFolderPage(pageSource_, start)) return;
    // fillFolderPage puts back the text shown, which is now the paging entry just chosen, so
    // another entry is selected before the list reopens.
    cboGotoFolder->setCurrentIndex(1);
    cboGotoFolder->showPopup();
}

void frmGotoButton::cmdIcons_Click() {
    std::string folder;
    int screen = 0;
    const auto& choose = editorDialogLinks().chooseGotoScreen;
    // The chooser link may be unset, and screen 0 means nothing was picked; in both cases the
    // boxes keep their texts.
    if (choose && choose(folder, screen) && screen != 0) {
        cboGotoFolder->setEditText(QString::fromStdString(folder));
        cboGotoScreen->setEditText(QString::number(screen));
    }
    cmdOK->setFocus();
}

// The boxes are found by name, so the function needs no particular dialog class, and a dialog
// without a link box is left alone.
void ListDestinationButtons(QWidget& dialog) {
    auto* link = dialog.findChild<QComboBox*>("cboLinkButton");
    if (!link) return;
    const QString shown = link->currentText();
    link->clear();
    std::string file, folder, screen;
    // Once shown, the boxes can hold edits that saveKind has not yet written to the record, so
    // they take precedence over it.
    if (dialog.isVisible()) {
        file = Text(dialog.findChild<QComboBox*>("cboGotoFile"));
        folder = Text(dialog.findChild<QComboBox*>("cboGotoFolder"));
        screen = Text(dialog.findChild<QComboBox*>("cboGotoScreen"));
    } else {
        file = gSTU.object.commonC[0];
        folder = gSTU.object.commonC[1];
        screen = gSTU.object.commonC[2];
    }
    for (const std::string& name : DestinationButtons(file, folder, screen)) link->addItem(QString::fromStdString(name));
    link->setEditText(shown);
}
