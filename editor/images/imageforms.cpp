// frmImportName, frmImageOptions and frmFrameCapture.
#include "editor/images/imageforms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/dialoghelpers.h"
#include "core/tools.h"
#include "editor/images/acquire.h"
#include "platform/boards/capture.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"
#include "platform/forms/controlevents.h"

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QToolButton* moreButton(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName("pctMore");
    b->setText("...");
    // A click on the button leaves the focus in the text box; F4 there is the way in from the
    // keyboard.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// OK and Cancel in a column right of the controls.
void layOutWithButtons(QDialog& dialog, QGridLayout* controls, QPushButton* ok, QPushButton* cancel) {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The stretch takes up the spare height, so that OK and Cancel stay together at the top.
    buttons->addStretch();
    auto* all = new QHBoxLayout(&dialog);
    all->addLayout(controls);
    all->addLayout(buttons);
}

// The directory part of a path, without its closing backslash but for a drive's root ("C:\"); "" for a
// bare name.
std::string directoryOf(std::string path) {
    std::string dir = ParentPath(path);
    // "C:" alone would mean the drive's current directory, so the parent of "C:\A.TGA" becomes
    // "C:\".
    if (dir.size() == 2 && dir[1] == ':') dir += '\\';
    return dir;
}

// F4 in the box does what the picture button does.
void chooseOnF4(QLineEdit& box, std::function<void()> choose) {
    // The action is copied into the handler, which outlives this call. The box is held by
    // reference and must live as long as its handlers.
    forms::events(box).keyDown = [choose](int& key, int) {
        if (key != forms::vbKeyF4) return;
        // Zeroed before the dialog opens, so that the key counts as used up and gets no further
        // treatment in the box.
        key = 0;
        choose();
    };
    forms::events(box).gotFocus = [&box] { SelectAllText(box); };
}

}  // namespace

// ---- frmImportName ---------------------------------------------------------------------------------

frmImportName::frmImportName(QWidget* parent) : QDialog(parent) {
    setObjectName("frmImportName");
    setWindowTitle("Import Image");
    setModal(true);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName("txtFileName");
    txtFileName->setMinimumWidth(280);
    Check3D1 = new QCheckBox("Maintain Aspect Ratio", this);
    Check3D1->setObjectName("Check3D1");
    // Starts from the last accepted choice; the global changes only on OK.
    Check3D1->setChecked(gKeepAspect);
    pctMore = moreButton(this);
    cmdOK = button(this, "cmdOK", "OK");
    cmdOK->setDefault(true);
    cmdCancel = button(this, "cmdCancel", "Cancel");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Image Name:", this), 0, 0);
    grid->addWidget(txtFileName, 0, 1);
    grid->addWidget(pctMore, 0, 2);
    grid->addWidget(Check3D1, 1, 1);
    layOutWithButtons(*this, grid, cmdOK, cmdCancel);
    // Cleared as the form is built, so that a flag left by an earlier command isn't taken for this
    // one's.
    gCancelled = false;
    connect(pctMore, &QToolButton::clicked, this, [this] { pctMore_Click(); });
    chooseOnF4(*txtFileName, [this] { pctMore_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The text is handed over as typed; AcquireImageIntoField trims it and treats a blank name
        // like a cancel.
        result_ = txtFileName->text().toStdString();
        gKeepAspect = Check3D1->isChecked();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Cancel is reported by the empty result alone; gCancelled isn't set here.
        result_.clear();
        reject();
    });
}

void frmImportName::pctMore_Click() {
    forms::CommonDialog& dialog = frmTools().Dialog;
    dialog.filter =
        "Images (*.TGA)|*.TGA|Images (*.PCX)|*.PCX|Images (*.GIF)|*.GIF|Images (*.TIF)|*.TIF|Images (*.BMP)|*.BMP|"
        "Images (All)|*.TGA;*.PCX;*.GIF;*.TIF;*.BMP";
    dialog.filterIndex = 1;
    // Browsing starts in the directory of the path already typed, or in the last one used when the
    // box holds a bare name or nothing.
    const std::string start = directoryOf(TrimBlanks(txtFileName->text().toStdString()));
    dialog.initDir = dosfs::hostPath(start.empty() ? gIMGPath : start);
    dialog.defaultExt = "TGA";
    dialog.dialogTitle = "Select Image File";
    dialog.flags = forms::OFN_FILEMUSTEXIST;
    dialog.fileName = "*.TGA";
    // Cancelling leaves both the box and the remembered directory as they were.
    if (dialog.ShowOpen() != forms::kDialogOk) return;
    const std::string chosen = dosfs::dosPath(dialog.fileName);
    txtFileName->setText(QString::fromStdString(chosen));
    const std::string parent = directoryOf(chosen);
    // The picked file's directory is remembered even if the import itself is cancelled afterwards.
    if (!parent.empty()) gIMGPath = parent;
}

std::string AskImportName(const std::string& caption) {
    frmImportName dialog(gCanvas ? gCanvas->window() : nullptr);
    if (!caption.empty()) dialog.setWindowTitle(QString::fromStdString(caption));
    // The outcome of exec() isn't needed: only OK fills the result, so any other way of closing
    // the form gives "".
    dialog.exec();
    return dialog.result();
}

// ---- frmImageOptions -------------------------------------------------------------------------------

frmImageOptions::frmImageOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("frmImageOptions");
    // The controls are filled from the current settings, and only the OK handler writes them back,
    // so leaving in any other way changes nothing.
    setWindowTitle(QString::fromStdString("Image Options For File '" + gFileName + "'"));
    setModal(true);
    txtCapturePath = new QLineEdit(QString::fromStdString(gImageSavePath), this);
    txtCapturePath->setObjectName("txtCapturePath");
    txtCapturePath->setMinimumWidth(280);
    pctMore = moreButton(this);
    chkAutoGenName = new QCheckBox("Automatically Generate Image Name", this);
    chkAutoGenName->setObjectName("chkAutoGenName");
    chkAutoGenName->setChecked(gImageAutoName);
    cmdOK = button(this, "cmdOK", "OK");
    cmdOK->setDefault(true);
    cmdCancel = button(this, "cmdCancel", "Cancel");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Capture Path:", this), 0, 0);
    grid->addWidget(txtCapturePath, 0, 1);
    grid->addWidget(pctMore, 0, 2);
    grid->addWidget(chkAutoGenName, 1, 1);
    layOutWithButtons(*this, grid, cmdOK, cmdCancel);
    connect(pctMore, &QToolButton::clicked, this, [this] { pctMore_Click(); });
    chooseOnF4(*txtCapturePath, [this] { pctMore_Click(); });
    // Typing stops at the 49 characters the setting holds; a longer path given or picked stays whole.
    forms::events(*txtCapturePath).keyPress = [this](int& key) { LimitTextLength(*txtCapturePath, 49, key); };
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        gCancelled = false;
        // Stored trimmed and in upper case. An empty path is accepted; NextAutoImageName then
        // builds names without a directory.
        gImageSavePath = UpperCase(TrimBlanks(txtCapturePath->text().toStdString()));
        gImageAutoName = chkAutoGenName->isChecked();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        gCancelled = true;
        reject();
    });
}

void frmImageOptions::pctMore_Click() {
    const std::string path = TrimBlanks(txtCapturePath->text().toStdString());
    if (!path.empty()) dosfs::changeDirectory(path);  // a path that does not exist leaves the current one
    // This is the typed path if the change above succeeded, so the picker opens there; otherwise
    // it is where the program already was.
    std::string chosen = dosfs::currentDirectory();
    const auto& select = imageLinks().selectDirectory;
    // With no picker installed, or when it is cancelled, the text stays as typed.
    if (select && select("Select Capture Path", chosen))
        txtCapturePath->setText(QString::fromStdString(UpperCase(chosen)));
    // Undoes the directory change made for the picker.
    ChangeToFileDirectory();
}

void ShowImageOptions() {
    frmImageOptions dialog(gCanvas ? gCanvas->window() : nullptr);
    // Covers the ways of closing that don't pass through the Cancel button, such as Escape.
    if (dialog.exec() != QDialog::Accepted) gCancelled = true;
}

// ---- frmFrameCapture -------------------------------------------------------------------------------

frmFrameCapture::frmFrameCapture(const std::string& file, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), file_(file) {
    setObjectName("frmFrameCapture");
    setWindowTitle("");
    setModal(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Needed for the black of the palette to be painted over the whole window.
    setAutoFillBackground(true);
    setGeometry(0, 0, gScreenWidthPx, gScreenHeightPx);
}

void frmFrameCapture::Form_Load() {
    // The video rectangle is 10 pixels short of the screen each way, 630 x 470 on 640 x 480.
    // Form_KeyDown computes the same size for saving, so the two must be changed together.
    const auto w = static_cast<std::int16_t>(gScreenWidthPx - 10), h = static_cast<std::int16_t>(gScreenHeightPx - 10);
    boards::PCV_LoadConfiguration();
    boards::PCV_ClearVideoRect(0, 0, w, h);
    boards::PCV_SetColorKey(0);
    boards::PCV_SaveConfiguration();
    boards::PCV_CreateWindow(0, 0, w, h, 1);
    boards::PCV_EnableVideo();
    // The video starts out running, and this flag has to agree with the board from here on, since
    // it decides what the space bar does.
    frozen_ = false;
}

void frmFrameCapture::Form_Unload() {
    // Closing by key unloads the form and CaptureFrameToFile does so again; the flag lets the
    // video be turned off just once. It isn't reset by Form_Load, so a form serves for one
    // showing.
    if (unloaded_) return;
    unloaded_ = true;
    boards::PCV_DisableVideo();
}

void frmFrameCapture::Form_KeyDown(int keyCode) {
    const auto w = static_cast<std::int16_t>(gScreenWidthPx - 10), h = static_cast<std::int16_t>(gScreenHeightPx - 10);
    switch (keyCode) {
    case forms::vbKeySpace:
        // The space bar switches between a still and running video, so the user can look at a
        // frame before saving it.
        if (frozen_)
            boards::PCV_UnFreezeVideo();
        else
            boards::PCV_FrameFreezeVideo();
        frozen_ = !frozen_;
        break;
    case forms::vbKeyEscape:
        gCancelled = true;
        Form_Unload();
        // The base class is named on purpose: this form's own reject() sends Escape back here and
        // would recurse without end.
        QDialog::reject();
        break;
    case forms::vbKeyReturn:
        // The picture is saved from a still. If the space bar has already frozen one, that frame
        // is kept instead of a newer one being taken.
        if (!frozen_) boards::PCV_FrameFreezeVideo();
        frozen_ = true;
        boards::PCV_SaveImageRect(dosfs::hostPath(file_), 0, 0, w, h, 5, 0);
        // The board is set running again before the video is turned off, so it isn't left holding
        // the frame.
        boards::PCV_UnFreezeVideo();
        frozen_ = false;
        gCancelled = false;
        // The video is turned off before the dialog closes, as with Escape.
        Form_Unload();
        accept();
        break;
    default: break;
    }
}

void frmFrameCapture::keyPressEvent(QKeyEvent* e) {
    // The keypad's Enter is tested by its Qt key as well, and when it has no key code of its own
    // it is passed on as Return.
    const int code = forms::keyCodeOf(e->key());
    if (code == forms::vbKeySpace || code == forms::vbKeyEscape || code == forms::vbKeyReturn ||
        e->key() == Qt::Key_Enter)
        Form_KeyDown(code == 0 ? int(forms::vbKeyReturn) : code);
    else
        QDialog::keyPressEvent(e);
}

// Closing the window by other means than the keys ends here too, so it counts as a cancel and
// turns the video off.
void frmFrameCapture::reject() { Form_KeyDown(forms::vbKeyEscape); }
