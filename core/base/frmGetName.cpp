// The name prompt: loads gNameInput into the box, selects it on focus, refuses a blank name with its
// message and hands the name or the cancel back through gNameInput and gCancelled.
#include "core/base/frmGetName.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "platform/forms/dialogbuttons.h"
#include "platform/forms/msgbox.h"

// Asks for one name in a modal dialog and passes it through globals instead of a return value. The
// constructor builds the controls and then loads gNameInput, so callers set that global before
// they open the prompt. ShowNamePrompt presets gCancelled to true, and only an accepted OK clears
// it and stores the text. Cancel, Escape and the close button all end in cmdCancel_Click, which
// leaves gNameInput as it was.
frmGetName::frmGetName(QWidget* parent) : QDialog(parent) {
    setObjectName("frmGetName");
    setWindowTitle("Enter Folder Name");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    lblName = new QLabel("Name:", this);
    lblName->setObjectName("lblName");
    txtGetName = new QLineEdit(this);
    txtGetName->setObjectName("txtGetName");
    txtGetName->setMaxLength(20);
    txtGetName->installEventFilter(this);
    row->addWidget(lblName);
    row->addWidget(txtGetName);
    layout->addLayout(row);
    forms::MakeOkCancel(this, cmdOK, cmdCancel);
    layout->addLayout(forms::ButtonRow({cmdOK, cmdCancel}));
    connect(cmdOK, &QPushButton::clicked, this, &frmGetName::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGetName::cmdCancel_Click);
    // Must follow the layout calls, since the size hint is worked out from the controls in them.
    setFixedSize(sizeHint());
    Form_Load();
}

void frmGetName::Form_Load() {
    txtGetName->setText(QString::fromStdString(gNameInput));
    txtGetName->selectAll();
    txtGetName->setFocus();
}

// The selection waits for the next turn of the event loop, because a mouse click that brings the
// focus would otherwise go on to place the cursor and drop it. With the box as the timer's
// context, the call is dropped if the box is destroyed first. The event itself still takes its
// normal way.
bool frmGetName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtGetName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtGetName, [box = txtGetName] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void frmGetName::cmdOK_Click() {
    std::string text = txtGetName->text().toStdString();
    if (TrimBlanks(text).empty()) {
        forms::MsgBox("ERROR:  Invalid Name", forms::MB_OK | forms::MB_ICONEXCLAMATION);
        txtGetName->setFocus();
        return;
    }
    gCancelled = false;
    gNameInput = text;
    accept();
}

void frmGetName::cmdCancel_Click() {
    gCancelled = true;
    // The base class is named on purpose: the dialog's own reject() calls this method, so a plain
    // call would recurse without end.
    QDialog::reject();
}

void frmGetName::reject() { cmdCancel_Click(); }

void ShowNamePrompt(const std::string& caption) {
    frmGetName form;
    form.setWindowTitle(QString::fromStdString(caption));
    gCancelled = true;  // closed by any other way than OK
    form.exec();
}
