// The delete-image dialog of File > Delete ("Delete Image File"): Yes, Yes to All or No.
#include "core/frmDelImageFile.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Asks whether to delete an image file and returns the answer as a number. ShowDelImageFile builds
// the label and passes it to the asker if one is set; otherwise it runs the dialog. Each button,
// and Escape through reject(), goes to close(), which leaves the answer in gDialogResult for
// ShowDelImageFile to read once exec() has returned.
class frmDelImageFile : public QDialog {
public:
    explicit frmDelImageFile(const std::string& labelText) {
        setWindowTitle("Delete Image File");
        setObjectName("frmDelImageFile");
        lblFile = new QLabel(QString::fromStdString(labelText), this);
        lblFile->setObjectName("lblFile");
        cmdYes = new QPushButton("Yes", this);
        cmdYes->setObjectName("cmdYes");
        cmdYes->setDefault(true);
        cmdYestoAll = new QPushButton("Yes to All", this);
        cmdYestoAll->setObjectName("cmdYestoAll");
        cmdNo = new QPushButton("No", this);
        cmdNo->setObjectName("cmdNo");
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(cmdYes);
        buttons->addWidget(cmdYestoAll);
        buttons->addWidget(cmdNo);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lblFile);
        layout->addLayout(buttons);
        connect(cmdYes, &QPushButton::clicked, this, [this] { close(kDelImageYes); });
        connect(cmdYestoAll, &QPushButton::clicked, this, [this] { close(kDelImageYesToAll); });
        connect(cmdNo, &QPushButton::clicked, this, [this] { close(kDelImageNo); });
    }
    void reject() override { close(kDelImageNo); }  // No is the Cancel button

    int gDialogResult = kDelImageNo;
    QLabel* lblFile = nullptr;
    QPushButton *cmdYes = nullptr, *cmdYestoAll = nullptr, *cmdNo = nullptr;

private:
    // done(0) makes exec() return 0 for each button, so the answer travels only in gDialogResult:
    // Yes leaves -1 there.
    void close(int result) {
        gDialogResult = result;
        done(0);
    }
};

DelImageAsker gAsker;

}  // namespace

// Hands back the previous asker so that the caller can reinstall it; an empty one brings the
// dialog back.
DelImageAsker SetDelImageAsker(DelImageAsker asker) {
    DelImageAsker old = std::move(gAsker);
    gAsker = std::move(asker);
    return old;
}

int ShowDelImageFile(const std::string& file) {
    const std::string label = "Delete Image File: " + file;
    // For the file a.img the asker gets "Delete Image File: a.img", not the bare name.
    if (gAsker) return gAsker(label);
    frmDelImageFile dialog(label);
    dialog.exec();
    return dialog.gDialogResult;
}
