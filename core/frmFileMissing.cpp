// The missing-table dialog of File > Open ("File Open Error"): Restore from Backup, ReCreate or Cancel.
#include "core/frmFileMissing.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/base/globals.h"

namespace {

// Asks what to do about a missing table and returns the choice. ShowFileMissing lets an installed
// asker answer first; otherwise it runs the dialog, whose buttons store the choice in answer, and
// copies that to gResult as well as returning it. Cancel and Escape share one handler that also
// sets gCancelled, while the other two buttons leave that flag as it was.
class frmFileMissing : public QDialog {
public:
    frmFileMissing(const std::string& message, bool restoreEnabled) {
        setWindowTitle("File Open Error");
        setObjectName("frmFileMissing");
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        auto* icon = new QLabel(frame);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
        lblMessage = new QLabel(QString::fromStdString(message), frame);
        lblMessage->setObjectName("lblMessage");
        lblMessage->setWordWrap(true);
        auto* frameLayout = new QHBoxLayout(frame);
        frameLayout->addWidget(icon);
        frameLayout->addWidget(lblMessage, 1);
        cmdRestore = new QPushButton("Restore from Backup", this);
        cmdRestore->setObjectName("cmdRestore");
        // Without a backup to offer, the button stays visible but greyed out.
        cmdRestore->setEnabled(restoreEnabled);
        cmdRecreate = new QPushButton("ReCreate", this);
        cmdRecreate->setObjectName("cmdRecreate");
        cmdCancel = new QPushButton("Cancel", this);
        cmdCancel->setObjectName("cmdCancel");
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(cmdRestore);
        buttons->addWidget(cmdRecreate);
        buttons->addWidget(cmdCancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(frame);
        layout->addLayout(buttons);
        // The dialog follows the layout's size hint and cannot be resized by the user.
        layout->setSizeConstraint(QLayout::SetFixedSize);  // fixed border
        connect(cmdRestore, &QPushButton::clicked, this, [this] { answer = kFileMissingRestore; accept(); });
        connect(cmdRecreate, &QPushButton::clicked, this, [this] { answer = kFileMissingRecreate; accept(); });
        connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    }
    // Escape is the Cancel button.
    void reject() override { cmdCancel_Click(); }

    // Starts as Cancel, so only a click on Restore or ReCreate can yield another answer.
    int answer = kFileMissingCancel;
    QLabel* lblMessage = nullptr;
    QPushButton *cmdRestore = nullptr, *cmdRecreate = nullptr, *cmdCancel = nullptr;

private:
    // Calls QDialog::reject() by its qualified name, because a plain reject() would reach the
    // override above and come back here without end.
    void cmdCancel_Click() {
        gCancelled = true;
        answer = kFileMissingCancel;
        QDialog::reject();
    }
};

FileMissingAsker gAsker;

}  // namespace

FileMissingAsker SetFileMissingAsker(FileMissingAsker asker) {
    FileMissingAsker old = std::move(gAsker);
    gAsker = std::move(asker);
    return old;
}

int ShowFileMissing(const std::string& message, bool restoreEnabled) {
    // An asker's answer is returned at once, before gResult is written.
    if (gAsker) return gAsker(message, restoreEnabled);
    frmFileMissing dialog(message, restoreEnabled);
    dialog.exec();
    gResult = dialog.answer;
    return dialog.answer;
}
