// The definition list: loads the rows of one kind, and its OK, Cancel, Add, Modify, Delete and Rename.
#include "folderdata/frmViewSelect.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/fileutil.h"
#include "core/base/frmGetName.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/fileset.h"
#include "folderdata/folderdata.h"
#include "folderdata/frmViewCreate.h"
#include "folderdata/report.h"
#include "folderdata/search.h"
#include "platform/forms/msgbox.h"

// Runs a modal pick list over the definitions of the kind in gDefinitionType, which must be set
// before the dialog is built because the constructor loads the list. Form_Load fills the list and
// records_ in step, so a list row indexes the record number of the same definition. OK, Modify,
// Delete and Rename first pass through selected(), which turns the highlighted row into a record
// number and a name. Results leave through gDefinitionRec and gCancelled, which a caller such as
// ViewBySearch reads once ShowViewSelect returns.
std::string ViewSelectCaption(const std::string& kind) {
    if (kind == "QSRCH") return "Search Criteria";
    if (kind == "SORT") return "Sort Order";
    if (kind == "PRN") return "Report";
    return "Table Spec";
}

frmViewSelect::frmViewSelect(QWidget* parent) : QDialog(parent) {
    setObjectName("frmViewSelect");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QHBoxLayout(this);
    lstSelect = new QListWidget(this);
    lstSelect->setObjectName("lstSelect");
    layout->addWidget(lstSelect);
    auto* column = new QVBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        // Without this, Qt would let Enter press whichever button has the focus instead of the
        // default OK.
        b->setAutoDefault(false);
        column->addWidget(b);
    };
    button(cmdOK, "cmdOK", "OK");
    button(cmdCancel, "cmdCancel", "Cancel");
    button(cmdAdd, "cmdAdd", "Add");
    button(cmdModify, "cmdModify", "Modify");
    button(cmdDelete, "cmdDelete", "Delete");
    button(cmdRename, "cmdRename", "Rename");
    cmdOK->setDefault(true);
    column->addStretch();
    layout->addLayout(column);
    connect(cmdOK, &QPushButton::clicked, this, &frmViewSelect::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmViewSelect::cmdCancel_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmViewSelect::cmdAdd_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmViewSelect::cmdModify_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmViewSelect::cmdDelete_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmViewSelect::cmdRename_Click);
    connect(lstSelect, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    Form_Load();
}

void frmViewSelect::Form_Load() {
    caption_ = ViewSelectCaption(gDefinitionType);
    setWindowTitle(QString::fromStdString(caption_));
    lstSelect->clear();
    records_.clear();
    // Both containers grow by one per entry; sorting or filtering only the widget would make
    // selected() return the wrong record.
    for (const DefinitionListEntry& e : ListDefinitions(gDefinitionType)) {
        lstSelect->addItem(QString::fromStdString(e.name));
        records_.push_back(e.recno);
    }
    // An empty list leaves only Add and Cancel enabled.
    const bool any = !records_.empty();
    if (any) lstSelect->setCurrentRow(0);
    for (QPushButton* b : {cmdOK, cmdModify, cmdDelete, cmdRename}) b->setEnabled(any);
}

bool frmViewSelect::selected(std::int32_t& recno, std::string& name) {
    const int row = lstSelect->currentRow();
    // The row test comes first because currentItem() is null when there is no current row. An item
    // can also be current without being highlighted, and that counts as no selection.
    if (row < 0 || row >= static_cast<int>(records_.size()) || !lstSelect->currentItem()->isSelected()) {
        forms::MsgBox("No " + caption_ + " Selected", forms::MB_ICONEXCLAMATION);
        return false;
    }
    recno = records_[static_cast<std::size_t>(row)];
    name = lstSelect->item(row)->text().toStdString();
    return true;
}

void frmViewSelect::cmdOK_Click() {
    std::int32_t recno = 0;
    std::string name;
    if (!selected(recno, name)) return;
    gDefinitionRec = recno;
    gCancelled = false;
    accept();
}

void frmViewSelect::cmdCancel_Click() {
    gCancelled = true;
    QDialog::reject();
}

// Escape and the window's close button arrive here, so they set gCancelled too. The handler calls
// QDialog::reject by its qualified name, as a plain reject() would come back here endlessly.
void frmViewSelect::reject() { cmdCancel_Click(); }

bool frmViewSelect::askNewName() {
    const std::string prompt = "Enter New " + caption_ + " Name";
    gNameInput.clear();
    ShowNamePrompt(prompt);
    // The cancel test comes first, so a cancelled prompt is not checked as a name. The accepted
    // name stays in gNameInput for the caller.
    while (!gCancelled && !IsNewDefinitionName(gNameInput)) {
        forms::MsgBox(caption_ + " " + TrimBlanks(gNameInput) + " Already Exists", forms::MB_ICONEXCLAMATION);
        gNameInput.clear();
        ShowNamePrompt(prompt);
    }
    return !gCancelled;
}

void frmViewSelect::cmdAdd_Click() {
    if (askNewName()) {
        gViewCreateMode = 1;
        ShowViewCreate();
        if (gDefinitionType == "PRN" && !gCancelled) ShowReportInfo(true);
    }
    done(QDialog::Accepted);
}

void frmViewSelect::cmdModify_Click() {
    std::int32_t recno = 0;
    std::string name;
    if (!selected(recno, name)) return;
    gViewCreateMode = 2;
    gDefinitionRec = recno;
    gNameInput = name;
    d4go(gDEF.table, recno);
    ShowViewCreate();
    if (gDefinitionType == "PRN" && !gCancelled) {
        // ShowReportInfo reads and writes the current row, so the table is put back on the chosen
        // record wherever the create window left it.
        d4go(gDEF.table, recno);
        ShowReportInfo(false);
    }
    done(QDialog::Accepted);
}

void frmViewSelect::cmdDelete_Click() {
    std::int32_t recno = 0;
    std::string name;
    if (!selected(recno, name)) return;
    if (forms::MsgBox("Delete " + caption_ + " " + TrimBlanks(name) + "?",
                      forms::MB_OKCANCEL | forms::MB_ICONEXCLAMATION) == forms::IDOK) {
        d4go(gDEF.table, recno);
        d4delete(gDEF.table);
        // Packing removes the row and renumbers those behind it: with record 3 of 5 deleted, the
        // old 4 becomes 3. The numbers in records_ are then stale, so the dialog closes rather
        // than continuing with them.
        CheckDbError(d4pack(gDEF.table));
        gDefChanged = true;
    }
    // Set even after a completed delete, so that the caller does not go on to apply
    // gDefinitionRec.
    gCancelled = true;
    done(QDialog::Rejected);
}

void frmViewSelect::cmdRename_Click() {
    std::int32_t recno = 0;
    std::string name;
    if (!selected(recno, name)) return;
    if (askNewName()) {
        d4go(gDEF.table, recno);
        f4assign(gDEF.dbName, gNameInput);
        d4flush(gDEF.table);
        gDefChanged = true;
    }
    gDefinitionRec = static_cast<std::int32_t>(d4recno(gDEF.table));
    // gCancelled still holds the outcome of the name prompt, so a completed rename ends like OK
    // and the caller continues with the renamed row.
    done(gCancelled ? QDialog::Rejected : QDialog::Accepted);
}

void ShowViewSelect() {
    frmViewSelect form;
    // Preset so that closing by a path that sets nothing reads as cancelled.
    gCancelled = true;
    form.exec();
}
