// Quick Jump (frmQJump): the file, folder and screen lists, the paging of the folder list, and the jump.
#include "core/frmQuickJump.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "common/fileutil.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/dialogbuttons.h"
#include "platform/forms/msgbox.h"

// Lets the user choose a file, folder and screen, then jumps there. QuickJump runs the dialog,
// which fills its lists on construction and, on OK, stores the choices in gJumpFile, gJumpFolder
// and gJumpScreen. Cancelling sets gCancelled instead, and QuickJump then skips the jump. Folder
// names come in pages built by QuickJumpFolderList, and choosing a paging entry loads the
// neighbouring page into the same list. The click and OK handlers recognise those entries by their
// exact text, so list and handlers must share these constants.
const char* const kNextPageEntry = "[more \xC2\xBB]";
const char* const kPreviousPageEntry = "[more \xC2\xAB]";

namespace {

const char* const kKeywords[] = {"<First>", "<Last>", "<Next>", "<Previous>"};

// At least 1, since a size of 0 would make each page start at the same name and hold none.
long PageSize() { return std::max(1, gMaxDispFolder); }

class frmQJump : public QDialog {
public:
    frmQJump() {
        setWindowTitle("Quick Jump");
        setObjectName("frmQJump");
        cboFileName = combo("cboFileName");
        cboFolderName = combo("cboFolderName");
        cboScreenNum = combo("cboScreenNum");
        forms::MakeOkCancel(this, cmdOK, cmdCancel, true);
        auto* grid = new QGridLayout(this);
        grid->addWidget(new QLabel("File:", this), 0, 0);
        grid->addWidget(cboFileName, 0, 1);
        grid->addWidget(new QLabel("Folder:", this), 1, 0);
        grid->addWidget(cboFolderName, 1, 1);
        grid->addWidget(new QLabel("Screen #:", this), 2, 0);
        grid->addWidget(cboScreenNum, 2, 1);
        grid->addLayout(forms::ButtonRow({cmdOK, cmdCancel}, false), 3, 0, 1, 2);
        connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
        connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
        // activated fires only on a choice by the user, so filling the lists or calling
        // setCurrentIndex() in code does not run these handlers.
        connect(cboFileName, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { cboFileName_Click(i); });
        connect(cboFolderName, QOverload<int>::of(&QComboBox::activated), this,
                [this](int i) { cboFolderName_Click(i); });
        Form_Load();
    }
    void reject() override {
        gCancelled = true;
        QDialog::reject();
    }

    QComboBox *cboFileName, *cboFolderName, *cboScreenNum;
    QPushButton *cmdOK, *cmdCancel;

private:
    QComboBox* combo(const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setEditable(true);
        // Typed text stays in the edit field and is not added to the list on Enter.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(200);
        return box;
    }
    static QString Q(const std::string& s) { return QString::fromStdString(s); }

    void Form_Load() {
        gCancelled = false;
        // Lists names without their four-character extension: main.stu shows as main, and a file
        // called just .stu is left out.
        for (const auto& entry : dosfs::listDirectory(gFileDir, "*.stu"))
            if (!entry.isDirectory && entry.name.size() > 4)
                cboFileName->addItem(Q(entry.name.substr(0, entry.name.size() - 4)));
        cboFileName->setEditText("<Current>");
        fillFolders("", 0);
        fillScreens(gScreenCount);
        cboScreenNum->setEditText(Q(std::to_string(gScreenNo)));
    }

    void fillFolders(const std::string& file, long page, bool pagedBack = false) {
        std::vector<std::string> items;
        // On failure this leaves before page_ or the box changes, so the two still match.
        if (!QuickJumpFolderList(file, page, items, pagedBack)) return;
        page_ = page;
        cboFolderName->clear();
        for (const auto& item : items) cboFolderName->addItem(Q(item));
        // clear() also wipes the edit text, so the current folder's name is put back.
        cboFolderName->setEditText(Q(gFolderName));
    }

    // Keywords come first, then the numbers: a count of 3 gives seven entries. Callers set the
    // edit text afterwards, as clear() empties it.
    void fillScreens(int count) {
        cboScreenNum->clear();
        for (const char* k : kKeywords) cboScreenNum->addItem(k);
        for (int n = 1; n <= count; ++n) cboScreenNum->addItem(Q(std::to_string(n)));
    }

    void cboFileName_Click(int index) {
        const std::string file = cboFileName->itemText(index).toStdString();
        std::vector<std::string> probe;
        // Reads the first page into a throwaway list, so a file that fails leaves the folder and
        // screen lists as they were.
        if (!QuickJumpFolderList(file, 0, probe)) {
            forms::MsgBox("Goto File Not Found", forms::MB_ICONEXCLAMATION);
            return;
        }
        fillFolders(file, 0);
        // Caps the list at 99 entries: a highest screen of 120 still offers 1 to 99.
        const int screens = std::min(HighestScreenOf(file), 99);
        if (screens == 0) {
            forms::MsgBox("Goto File STU Not Found", forms::MB_ICONEXCLAMATION);
            return;
        }
        fillScreens(screens);
        cboScreenNum->setEditText("1");
    }

    // The paging entries always page through the current file's folders, whichever file the list shows.
    void cboFolderName_Click(int index) {
        const std::string item = cboFolderName->itemText(index).toStdString();
        if (item == kNextPageEntry) {
            fillFolders("", page_ + 1);
            // After paging forward, index 0 is the previous-page entry, so index 1 selects the
            // first folder name.
            cboFolderName->setCurrentIndex(1);
            cboFolderName->showPopup();
        } else if (item == kPreviousPageEntry) {
            // The floor of 0 keeps the start position computed from the page from falling below 1.
            // A page reached backwards has no entry above its names, hence index 0 below.
            fillFolders("", std::max(0L, page_ - 1), true);
            cboFolderName->setCurrentIndex(0);
            cboFolderName->showPopup();
        }
    }

    void cmdOK_Click() {
        const std::string file = TrimBlanks(cboFileName->currentText().toStdString());
        // An empty gJumpFile stands for the current file; blanks are trimmed first, so " <Current>
        // " counts too.
        gJumpFile = file == "<Current>" ? std::string() : file;
        gJumpFolder = cboFolderName->currentText().toStdString();
        // A paging entry left in the edit field is no folder name, so it is passed on as empty.
        if (gJumpFolder == kNextPageEntry || gJumpFolder == kPreviousPageEntry) gJumpFolder.clear();
        gJumpScreen = cboScreenNum->currentText().toStdString();
        gCancelled = false;
        accept();
    }

    long page_ = 0;
};

}  // namespace

bool QuickJumpFolderList(const std::string& otherFile, long page, std::vector<std::string>& items,
                         bool pagedBack) {
    items.clear();
    std::vector<std::string> names;
    bool more = false;
    // Start positions count from 1: with a page size of 20, page 0 starts at name 1 and page 2 at
    // name 41. On failure items stays empty.
    if (!AppendFolderNames(otherFile, page * PageSize() + 1, PageSize(), names, more)) return false;
    if (pagedBack) {
        // Reached through the previous-page entry: the names alone, without keywords or previous-page entry.
    } else if (page == 0) {
        for (const char* k : kKeywords) items.push_back(k);
    } else {
        items.push_back(kPreviousPageEntry);
    }
    items.insert(items.end(), names.begin(), names.end());
    if (more) items.push_back(kNextPageEntry);
    return true;
}

void QuickJump() {
    if (!gFileOpen) return;
    frmQJump dialog;
    dialog.exec();
    // Form_Load resets gCancelled, so the value read here comes from this run of the dialog.
    if (!gCancelled) GoToFileFolderScreen(gJumpFile, gJumpFolder, gJumpScreen);
}
