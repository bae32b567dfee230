// The Application Master dialog: the two lists with Add and Remove enabled while their list (or the
// button itself) has the focus, the options dialog, and the Master button that runs the mastering with
// the panel and the busy pointer shown.
#include "apps/frmAppMaster.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "apps/master.h"
#include "common/fileutil.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogbuttons.h"

namespace {

// Lets the user put together a list of files and an output format, and hands both to MasterFiles.
// The constructor builds the widgets and then calls Form_Load to fill the lists; focus events seen
// by eventFilter decide which of Add and Remove is enabled. The dialogs report through the globals
// gCancelled and gResult: the opener sets gCancelled to true before exec, and the OK or Master
// path clears it. The options dialog also reads gResult while it is being constructed, so the
// current format has to be there first.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Qt makes a focused auto-default button the default one. Switching that off leaves Enter with
// Master, which the constructor sets as the default.
QPushButton* Button(QWidget* parent, const char* caption, const char* name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmAppMaster::frmAppMaster(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAppMaster");
    setWindowTitle("Application Master");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lstApp = new QListWidget(this);
    lstApp->setObjectName("lstApp");
    lstAvailable = new QListWidget(this);
    lstAvailable->setObjectName("lstAvailable");
    for (QListWidget* list : {lstApp, lstAvailable}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The lists and their two buttons have no focus signals to connect to, so the dialog
        // watches their events instead.
        list->installEventFilter(this);
    }
    cmdMaster = Button(this, "Master", "cmdMaster");
    cmdMaster->setDefault(true);
    cmdOptions = Button(this, "Options...", "cmdOptions");
    cmdCancel = Button(this, "Cancel", "cmdCancel");
    cmdAdd = Button(this, "Add", "cmdAdd");
    cmdRemove = Button(this, "Remove", "cmdRemove");
    // Both start disabled; showEvent gives the focus to lstApp, and that enables Remove.
    cmdAdd->setEnabled(false);
    cmdRemove->setEnabled(false);
    cmdAdd->installEventFilter(this);
    cmdRemove->installEventFilter(this);
    pnlMessage = new QLabel("Mastering Application", this);
    pnlMessage->setObjectName("pnlMessage");
    pnlMessage->setAlignment(Qt::AlignCenter);
    pnlMessage->setFrameShape(QFrame::Panel);
    pnlMessage->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Files to Master", this), 0, 0);
    grid->addWidget(new QLabel("Available Files", this), 0, 2);
    grid->addWidget(lstApp, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(cmdAdd);
    middle->addWidget(cmdRemove);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lstAvailable, 1, 2);
    grid->addWidget(pnlMessage, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdMaster);
    buttons->addWidget(cmdOptions);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    // Tab goes through the lists, Add and Remove, then Master, Options and Cancel.
    setTabOrder(lstApp, lstAvailable);
    setTabOrder(lstAvailable, cmdAdd);
    setTabOrder(cmdAdd, cmdRemove);
    setTabOrder(cmdRemove, cmdMaster);
    setTabOrder(cmdMaster, cmdOptions);
    setTabOrder(cmdOptions, cmdCancel);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });
    connect(cmdMaster, &QPushButton::clicked, this, [this] { cmdMaster_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Comes last because it fills and selects in widgets that must already exist.
    Form_Load();
}

// Starts from the Windows format each time the dialog is built, so an earlier choice of DOS is not
// carried over.
void frmAppMaster::Form_Load() {
    MasterFormat = kMasterWindows;
    for (const std::string& name : CollectApplicationFiles()) lstApp->addItem(Q(name));
    // Entries are shown without their extension: "MAIN.STU" becomes "MAIN". The length test leaves
    // out a name that is nothing but the extension.
    for (const auto& entry : dosfs::listDirectory(gFileDir, "*.stu"))
        if (!entry.isDirectory && entry.name.size() > 4)
            lstAvailable->addItem(Q(entry.name.substr(0, entry.name.size() - 4)));
    if (lstApp->count() > 0) lstApp->setCurrentRow(0);
}

// The focus is set on showing, so that the FocusIn event reaches eventFilter and the buttons match
// the list in use.
void frmAppMaster::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    lstApp->setFocus();
}

// Enables the list's own button and clears the selection in the other list, so that the two lists
// do not both show a selection. An existing current row is kept; a filled list without one gets
// its first row.
void frmAppMaster::ListGotFocus(QListWidget* list, QListWidget* other, QPushButton* button) {
    button->setEnabled(true);
    if (list->count() > 0 && !list->currentItem()) list->setCurrentRow(0);
    other->clearSelection();
}

// The button stays usable while the focus goes from its list to the button itself, so that it can be clicked.
void frmAppMaster::ListLostFocus(QListWidget* list, QPushButton* button) {
    // Qt has already moved focusWidget to the new widget when FocusOut arrives, so this is where
    // the focus goes. It is null when no widget of the application takes it, and then the button
    // is disabled.
    QWidget* next = QApplication::focusWidget();
    if (next != button && next != list) button->setEnabled(false);
}

// Only watches: the events go on to the base class, so the lists and buttons still handle them.
// Each button is treated together with its list on FocusOut, because leaving either may end the
// use of the pair. Going from lstAvailable to Add keeps Add enabled; going from there to Cancel
// disables it.
bool frmAppMaster::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t == QEvent::FocusIn) {
        if (watched == lstApp) ListGotFocus(lstApp, lstAvailable, cmdRemove);
        if (watched == lstAvailable) ListGotFocus(lstAvailable, lstApp, cmdAdd);
    } else if (t == QEvent::FocusOut) {
        if (watched == lstApp || watched == cmdRemove) ListLostFocus(lstApp, cmdRemove);
        if (watched == lstAvailable || watched == cmdAdd) ListLostFocus(lstAvailable, cmdAdd);
    }
    return QDialog::eventFilter(watched, event);
}

// Names are compared trimmed and in upper case, but added as they are displayed. Since lstApp
// grows during the loop, two selected names that differ only in case add one entry.
void frmAppMaster::cmdAdd_Click() {
    for (QListWidgetItem* item : lstAvailable->selectedItems()) {
        const std::string name = UpperCase(TrimBlanks(item->text().toStdString()));
        bool present = false;
        for (int i = 0; i < lstApp->count() && !present; ++i)
            present = UpperCase(TrimBlanks(lstApp->item(i)->text().toStdString())) == name;
        if (!present) lstApp->addItem(item->text());
    }
    // Takes the highlight off the current row of lstApp, which stays current. Remove works on
    // selected rows, so it will not take this one unless it is selected again.
    if (QListWidgetItem* current = lstApp->currentItem()) current->setSelected(false);
}

void frmAppMaster::cmdRemove_Click() {
    if (!lstApp->currentItem()) return;
    // selectedItems returns a list of its own, so removing during the loop does not disturb it.
    // The row is looked up for each item because earlier removals shift the rows, and takeItem
    // passes ownership to the caller, hence the delete.
    for (QListWidgetItem* item : lstApp->selectedItems()) delete lstApp->takeItem(lstApp->row(item));
}

void frmAppMaster::cmdOptions_Click() {
    // Must come before the options dialog is constructed, which ticks its radio button from
    // gResult.
    gResult = MasterFormat;
    frmAppMasterOptions options(this);
    gCancelled = true;
    options.exec();
    // gCancelled was set to true before exec, so the format changes only after OK.
    if (!gCancelled) MasterFormat = gResult;
}

// Copies the names trimmed, as MasterFiles receives them; an empty list gives an empty vector.
std::vector<std::string> frmAppMaster::FilesToMaster() const {
    std::vector<std::string> files;
    for (int i = 0; i < lstApp->count(); ++i) files.push_back(TrimBlanks(lstApp->item(i)->text().toStdString()));
    return files;
}

void frmAppMaster::cmdMaster_Click() {
    pnlMessage->show();
    forms::setFormPointer(this, forms::Pointer::Hourglass);
    // The run below blocks the event loop, so pending events are handled now to let the panel and
    // the pointer appear first.
    forms::DoEvents();
    MasterFiles(FilesToMaster(), MasterFormat);
    pnlMessage->hide();
    forms::setFormPointer(this, forms::Pointer::Default);
    // Set after the run, since the options dialog may have left either value in this shared flag.
    gCancelled = false;
    accept();
}

void frmAppMaster::cmdCancel_Click() {
    gCancelled = true;
    QDialog::reject();
}

// Qt calls reject for Escape and for the window's close button, so these also set gCancelled, even
// when an accepted options dialog had cleared it. cmdCancel_Click names QDialog::reject
// explicitly, as a plain reject would call back here without end.
void frmAppMaster::reject() { cmdCancel_Click(); }

frmAppMasterOptions::frmAppMasterOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAppMasterOptions");
    setWindowTitle("Application Master Options");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* frame = new QGroupBox("Desired Output Format", this);
    // The two buttons exclude each other because they share the group box as parent.
    optWindows = new QRadioButton("Windows", frame);
    optWindows->setObjectName("optWindows");
    optDOS = new QRadioButton("DOS", frame);
    optDOS->setObjectName("optDOS");
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(optWindows);
    inner->addWidget(optDOS);
    // Has to precede the layout and the connections, which use the two button pointers.
    forms::MakeOkCancel(this, cmdOK, cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(forms::ButtonRow({cmdOK, cmdCancel}));
    (gResult == kMasterDos ? optDOS : optWindows)->setChecked(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmAppMasterOptions::cmdOK_Click() {
    gCancelled = false;
    gResult = optDOS->isChecked() ? kMasterDos : kMasterWindows;
    accept();
}

void frmAppMasterOptions::cmdCancel_Click() {
    gCancelled = true;
    QDialog::reject();
}

void frmAppMasterOptions::reject() { cmdCancel_Click(); }

// gCancelled starts as true and is cleared by a finished Master run, so the caller can read it
// after the return.
void ShowAppMaster() {
    frmAppMaster form;
    gCancelled = true;
    form.exec();
}
