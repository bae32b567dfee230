// The directory chooser: the proposal in the text box, a list of the directories below the one shown
// (with ".." to go up) and the drive list; OK hands the text back unchecked, Cancel sets gCancelled.
#include "apps/frmSelectDir.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/dialogbuttons.h"

namespace {

// Lets the user pick a directory by typing, by walking through a list or by switching drives, and
// returns the text in gNameInput. The caller puts the proposal into gNameInput beforehand, since
// the constructor reads it through Form_Load. The list works on host paths, kept in listed_, while
// the text box shows the DOS form; Dir1_Change is where a step in the list or a new drive updates
// both. gCancelled tells how the dialog was closed.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Serves both as the last entry of the drive list and as the path that entry opens.
const char* const kHostRoot = "/";

// The deepest existing directory on the way to path (host form); the current directory when none.
std::string NearestExisting(const std::string& path) {
    std::filesystem::path p = dosfs::hostPath(path);
    std::error_code ec;
    // Climbs one parent at a time: for "/data/a/b" with only "/data" present, the result is
    // "/data". The error_code form does not throw, and a failed query counts as no directory.
    while (!p.empty() && !std::filesystem::is_directory(p, ec)) {
        // The root is its own parent, so without this test the loop would not end there. A
        // relative path runs out to empty instead.
        if (p == p.parent_path()) break;
        p = p.parent_path();
    }
    return std::filesystem::is_directory(p, ec) ? p.string() : dosfs::currentHostDirectory();
}

}  // namespace

frmSelectDir::frmSelectDir(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSelectDir");
    setWindowTitle("Select Master Directory");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    txtDirectory = new QLineEdit(this);
    txtDirectory->setObjectName("txtDirectory");
    txtDirectory->setMinimumWidth(320);
    Dir1 = new QListWidget(this);
    Dir1->setObjectName("Dir1");
    Drive1 = new QComboBox(this);
    Drive1->setObjectName("Drive1");
    forms::MakeOkCancel(this, cmdOK, cmdCancel);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Directory:", this), 0, 0);
    grid->addWidget(txtDirectory, 0, 1);
    grid->addWidget(Dir1, 1, 0, 1, 2);
    grid->addWidget(Drive1, 2, 0, 1, 2);
    grid->addLayout(forms::ButtonRow({cmdOK, cmdCancel}), 3, 0, 1, 2);
    // Lower case with a colon, as Form_Load builds the text it looks for; findText is
    // case-sensitive by default.
    for (char letter : dosfs::mappedDrives()) Drive1->addItem(Q(std::string(1, char(std::tolower(letter))) + ":"));
    Drive1->addItem(kHostRoot);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The signal follows a choice by the user, so setting the index in Form_Load does not
    // overwrite the proposed text.
    connect(Drive1, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The name is copied first, because refilling the list deletes the item.
        const std::string name = item->text().toStdString();
        const std::filesystem::path here(listed_);
        Dir1_Change(name == ".." ? here.parent_path().string() : (here / name).string());
    });
    Form_Load();
}

void frmSelectDir::Form_Load() {
    // The proposal is shown as given even if it does not exist; the list then opens at its nearest
    // existing directory.
    txtDirectory->setText(Q(gNameInput));
    FillDirectoryList(NearestExisting(gNameInput));
    const std::string dos = dosfs::dosPath(listed_);
    const QString drive =
        dos.size() >= 2 && dos[1] == ':' ? Q(std::string(1, char(std::tolower(dos[0]))) + ":") : QString(kHostRoot);
    // findText gives -1 for a drive that is not listed, and the first entry is taken instead.
    Drive1->setCurrentIndex(std::max(0, Drive1->findText(drive)));
    txtDirectory->selectAll();
    txtDirectory->setFocus();
}

void frmSelectDir::FillDirectoryList(const std::string& hostDirectory) {
    listed_ = hostDirectory;
    Dir1->clear();
    // A root such as "/" has no relative part and so gets no way up, while "/data" does.
    if (std::filesystem::path(listed_).has_relative_path()) Dir1->addItem("..");
    // Names starting with a dot are left out, which also keeps out "." and a second "..".
    for (const dosfs::DirEntry& entry : dosfs::listDirectory(listed_))
        if (entry.isDirectory && !entry.name.empty() && entry.name[0] != '.') Dir1->addItem(Q(entry.name));
}

void frmSelectDir::Drive1_Change() {
    const std::string drive = Drive1->currentText().toStdString();
    if (drive == kHostRoot) {
        // A drive letter without a folder changes neither the list nor the text.
        Dir1_Change(kHostRoot);
    } else if (auto folder = dosfs::driveFolder(drive[0])) {
        Dir1_Change(*folder);
    }
}

// Replaces whatever was typed in the text box, as the directory now listed becomes the choice.
void frmSelectDir::Dir1_Change(const std::string& path) {
    FillDirectoryList(path);
    txtDirectory->setText(Q(dosfs::dosPath(path)));
}

void frmSelectDir::cmdOK_Click() {
    gCancelled = false;
    // gNameInput is written only here, so after Cancel the caller still finds its own proposal.
    gNameInput = txtDirectory->text().toStdString();
    accept();
}

void frmSelectDir::cmdCancel_Click() {
    gCancelled = true;
    QDialog::reject();
}

// Escape and the close button arrive here and count as Cancel.
void frmSelectDir::reject() { cmdCancel_Click(); }

// The caption replaces the title set by the constructor.
void ShowSelectDir(const std::string& caption) {
    frmSelectDir form;
    form.setWindowTitle(Q(caption));
    gCancelled = true;
    form.exec();
}
