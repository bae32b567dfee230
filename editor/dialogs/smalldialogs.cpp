// frmGrid, frmDisplayEffect, frmColorChange and frmRecSound.
#include "editor/dialogs/smalldialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>
#include <thread>

#include "common/fileutil.h"
#include "core/base/dialogservices.h"
#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/tools.h"
#include "editor/canvasedit.h"
#include "editor/dialogs/numbertext.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/spinbutton.h"
#include "platform/process/process.h"
#include "present/objectload.h"

namespace {

// Builds and runs four modal dialogs, each a local object of its Show function, with the canvas
// window as parent. The grid and display effect dialogs copy shared state (the grid globals,
// gSTU.object) into their controls in Form_Load and write it back in saveControls after OK. The
// color dialog leaves its answer in gColorTarget. The sound dialog takes a file name in and gives
// one back, and it plays the file inside a nested event loop, so its other click handlers can run
// while cmdPlay_Click is still on the stack; gSoundDone and closed_ end that loop.
const RangeCheck kColumnWidthCheck{5, 1e300, "Minimum Column Width is 5", "5", "", false};
const RangeCheck kRowHeightCheck{5, 1e300, "Minimum Row Height is 5", "5", "", false};
// 1e300 stands for no limit on that side: the two grid checks bound only from below, this one only
// from above.
const RangeCheck kEffectDelayCheck{-1e300, kMaxDelaySeconds, "Delay Cannot Exceed 99,999.99", "", "99999.99", false};
const RangeCheck kFadeSpeedCheck{1, 9, "Invalid Fade Speed", "1", "9", false};

// Without a canvas the parent is null and the dialog opens as a window of its own.
QWidget* parentWindow() { return gCanvas ? gCanvas->window() : nullptr; }

// OK and Cancel in a column right of the controls.
void buttonColumn(QHBoxLayout* all, QPushButton* ok, QPushButton* cancel) {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    all->addLayout(buttons);
}

}  // namespace

// ---- frmGrid ------------------------------------------------------------------------------------------

frmGrid::frmGrid(QWidget* parent) : PropertyDialog("frmGrid", "Enter Grid Information", parent) {
    txtColWidth = textBox("txtColWidth", 3, KeyRule::Digits);
    txtRowHeight = textBox("txtRowHeight", 3, KeyRule::Digits);
    checkOnFocusLoss(*txtColWidth, kColumnWidthCheck);
    checkOnFocusLoss(*txtRowHeight, kRowHeightCheck);
    chkSnapToCol = checkBox("chkSnapToCol", "Snap to Column");
    chkSnapToRow = checkBox("chkSnapToRow", "Snap to Row");
    auto* grid = new QGridLayout;
    grid->addWidget(label("Column Width:"), 0, 0);
    grid->addWidget(txtColWidth, 0, 1);
    grid->addWidget(chkSnapToCol, 0, 2);
    grid->addWidget(label("Row Height:"), 1, 0);
    grid->addWidget(txtRowHeight, 1, 1);
    grid->addWidget(chkSnapToRow, 1, 2);
    auto* all = new QHBoxLayout(this);
    all->addLayout(grid);
    buttonColumn(all, cmdOK, cmdCancel);
    // disconnect() drops whatever was connected to the button before, so a click runs only the
    // handler connected below and not an earlier one as well.
    cmdOK->disconnect();
    cmdCancel->disconnect();
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void frmGrid::Form_Load() {
    txtColWidth->setText(QString::number(gGridColWidth));
    txtRowHeight->setText(QString::number(gGridRowHeight));
    chkSnapToCol->setChecked(gSnapToCol);
    chkSnapToRow->setChecked(gSnapToRow);
}

void frmGrid::OK_Click() {
    // Moving the focus makes the box being edited lose it, which is what triggers its range check.
    // This has to come before saveControls() so that the checked text is the one read.
    forms::moveFocus(*cmdOK);
    saveControls();
    accept();
}

void frmGrid::saveControls() {
    gGridVisible = true;
    gGridColWidth = static_cast<int>(NumericValue(txtColWidth->text().toStdString()));
    gGridRowHeight = static_cast<int>(NumericValue(txtRowHeight->text().toStdString()));
    gSnapToCol = chkSnapToCol->isChecked();
    gSnapToRow = chkSnapToRow->isChecked();
}

void frmGrid::reject() {
    // QDialog sends Escape to reject() too, so Escape hides the grid just as Cancel does. Width,
    // height and snap settings keep their values.
    gGridVisible = false;
    QDialog::reject();
}

void ShowGridForm() {
    frmGrid dialog(parentWindow());
    dialog.run();
}

// ---- frmDisplayEffect ---------------------------------------------------------------------------------

frmDisplayEffect::frmDisplayEffect(QWidget* parent)
    : PropertyDialog("frmDisplayEffect", "Object Display Effect", parent) {
    txtAppDelay = textBox("txtAppDelay", 5, KeyRule::DigitsAndPoint);
    txtDisDelay = textBox("txtDisDelay", 5, KeyRule::DigitsAndPoint);
    checkOnFocusLoss(*txtAppDelay, kEffectDelayCheck);
    checkOnFocusLoss(*txtDisDelay, kEffectDelayCheck);
    cboAppFadeEffect = comboBox("cboAppFadeEffect", true);
    cboDisFadeEffect = comboBox("cboDisFadeEffect", true);
    txtAppFadeSpeed = textBox("txtAppFadeSpeed", 1, KeyRule::Digits);
    txtDisFadeSpeed = textBox("txtDisFadeSpeed", 1, KeyRule::Digits);
    checkOnFocusLoss(*txtAppFadeSpeed, kFadeSpeedCheck);
    checkOnFocusLoss(*txtDisFadeSpeed, kFadeSpeedCheck);
    Spin1 = spinButton("Spin1", *txtAppFadeSpeed, 1, 9);
    Spin2 = spinButton("Spin2", *txtDisFadeSpeed, 1, 9);
    // The last name chosen from each list is what a typed text that names none of them leaves.
    connect(cboAppFadeEffect, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0) appEffect_ = i;
    });
    connect(cboDisFadeEffect, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0) disEffect_ = i;
    });
    const auto panel = [this](const char* title, const char* caption, QLineEdit* delay, QComboBox* list,
                              QLineEdit* speed, forms::SpinButton* spin) {
        QGroupBox* box = frame(title);
        // The cast is unchecked: it relies on frame() giving the box a QGridLayout.
        auto* grid = static_cast<QGridLayout*>(box->layout());
        grid->addWidget(label(caption, box), 0, 0);
        grid->addWidget(delay, 0, 1);
        grid->addWidget(label("Seconds", box), 0, 2);
        grid->addWidget(label("Fade Effect:", box), 1, 0);
        grid->addWidget(list, 1, 1, 1, 3);
        grid->addWidget(label("Fade Speed:", box), 2, 0);
        grid->addWidget(speed, 2, 1);
        grid->addWidget(spin, 2, 2);
        return box;
    };
    auto* panels = new QVBoxLayout;
    panels->addWidget(panel("Appear", "Appear in", txtAppDelay, cboAppFadeEffect, txtAppFadeSpeed, Spin1));
    panels->addWidget(panel("Disappear", "Disappear in", txtDisDelay, cboDisFadeEffect, txtDisFadeSpeed, Spin2));
    auto* all = new QHBoxLayout(this);
    all->addLayout(panels);
    buttonColumn(all, cmdOK, cmdCancel);
    // Only OK is rewired here; Cancel keeps the connection it already has.
    cmdOK->disconnect();
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK_Click(); });
}

void frmDisplayEffect::Form_Load() {
    const ObjectRecord& o = gSTU.object;
    FillTransitionList(*cboAppFadeEffect);
    FillTransitionList(*cboDisFadeEffect);
    // Both lists are filled by the same function, so one count serves both. It must be at least 1,
    // because std::clamp needs its upper bound, count - 1, to be no lower than 0.
    const int count = cboAppFadeEffect->count();
    // A stored number outside the list is pulled to its nearest end: with 10 entries, 12 becomes 9
    // and -1 becomes 0. The members are set directly because setCurrentIndex sends no signal when
    // the index does not change, and they must replace what filling the lists may have left in
    // them.
    appEffect_ = std::clamp(o.drawFade, 0, count - 1);
    disEffect_ = std::clamp(o.eraseFad, 0, count - 1);
    cboAppFadeEffect->setCurrentIndex(appEffect_);
    cboDisFadeEffect->setCurrentIndex(disEffect_);
    txtAppDelay->setText(QString::fromStdString(MillisecondsText(o.drawDel)));
    txtDisDelay->setText(QString::fromStdString(MillisecondsText(o.eraseDel)));
    // A stored speed of 0 is shown as 1, the lowest the fade speed check accepts.
    txtAppFadeSpeed->setText(QString::number(std::max<std::int32_t>(1, o.drawSpee)));
    txtDisFadeSpeed->setText(QString::number(std::max<std::int32_t>(1, o.eraseSpe)));
}

int frmDisplayEffect::effectOf(QComboBox& list) const {
    // MatchFixedString ignores case and trimmed() drops outer blanks, so a name typed in lower
    // case or with a space after it still finds its entry.
    const int typed = list.findText(list.currentText().trimmed(), Qt::MatchFixedString);
    if (typed >= 0) return typed;
    // The list is told apart by address, so the argument has to be one of this dialog's own two
    // boxes.
    return &list == cboAppFadeEffect ? appEffect_ : disEffect_;
}

void frmDisplayEffect::OK_Click() {
    // The focus move runs the pending range check first, so validate() compares corrected texts.
    // When validate() refuses, nothing is saved and the dialog stays open.
    forms::moveFocus(*cmdOK);
    if (!validate()) return;
    saveControls();
    accept();
}

bool frmDisplayEffect::validate() {
    const double appear = NumericValue(txtAppDelay->text().toStdString());
    const double disappear = NumericValue(txtDisDelay->text().toStdString());
    // A disappear delay of 0 skips the comparison. Otherwise it must be strictly greater: appear 5
    // with disappear 5 is refused, 5 with 5.01 passes. Both values are still in seconds here;
    // saveControls() converts them to milliseconds.
    if (disappear != 0 && !(disappear > appear)) {
        forms::MsgBox("Disappear Delay Must be Greater than Appear Delay", forms::MB_ICONEXCLAMATION);
        txtAppDelay->setFocus();
        return false;
    }
    return true;
}

void frmDisplayEffect::saveControls() {
    ObjectRecord& o = gSTU.object;
    o.drawFade = effectOf(*cboAppFadeEffect);
    o.eraseFad = effectOf(*cboDisFadeEffect);
    o.drawDel = TextToMilliseconds(txtAppDelay->text().toStdString());
    o.eraseDel = TextToMilliseconds(txtDisDelay->text().toStdString());
    // The speed is clamped once more on saving, so an empty or zero box cannot store a speed below
    // 1.
    o.drawSpee = std::clamp(static_cast<std::int32_t>(NumericValue(txtAppFadeSpeed->text().toStdString())), 1, 9);
    o.eraseSpe = std::clamp(static_cast<std::int32_t>(NumericValue(txtDisFadeSpeed->text().toStdString())), 1, 9);
    // o refers to gSTU.object itself, so all fields have to be set before this call.
    StoreObjectRecord();
}

void ShowDisplayEffectForm() {
    frmDisplayEffect dialog(parentWindow());
    dialog.run();
}

// ---- frmColorChange -----------------------------------------------------------------------------------

frmColorChange::frmColorChange(QWidget* parent) : QDialog(parent) {
    setObjectName("frmColorChange");
    setWindowTitle("Change Data Color");
    setModal(true);
    auto* all = new QHBoxLayout(this);
    const char* captions[] = {"ForeGround", "BackGround"};
    for (int i = 0; i < 2; ++i) {
        cmdForeBack[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdForeBack[i]->setObjectName(QString("cmdForeBack_%1").arg(i));
        all->addWidget(cmdForeBack[i]);
        // i is captured by value, since the loop variable is gone by the time a button is clicked.
        connect(cmdForeBack[i], &QPushButton::clicked, this, [this, i] {
            gColorTarget = i;
            accept();
        });
    }
}

void ShowColorChangeForm(const std::string& caption) {
    frmColorChange dialog(parentWindow());
    if (!caption.empty()) dialog.setWindowTitle(QString::fromStdString(caption));
    // The result is not passed on: a caller finds the choice in gColorTarget, 0 for foreground and
    // 1 for background.
    dialog.exec();
}

// ---- frmRecSound --------------------------------------------------------------------------------------

frmRecSound::frmRecSound(QWidget* parent) : QDialog(parent) {
    setObjectName("frmRecSound");
    setWindowTitle("Record Sound");
    setModal(true);
    txtSoundFile = new QLineEdit(this);
    txtSoundFile->setObjectName("txtSoundFile");
    txtSoundFile->setMinimumWidth(260);
    pctMore = new QToolButton(this);
    pctMore->setObjectName("pctMore");
    pctMore->setText("...");
    // Without a focus policy a click here leaves the focus in the file name box.
    pctMore->setFocusPolicy(Qt::NoFocus);
    pnlStatus = new QLabel(this);
    pnlStatus->setObjectName("pnlStatus");
    pnlStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlStatus->setMinimumWidth(120);
    const auto command = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdPlay = command("cmdPlay", "Play");
    cmdRecord = command("cmdRecord", "Record");
    cmdStop = command("cmdStop", "Stop");
    cmdOK = command("cmdOK", "OK");
    cmdOK->setDefault(true);
    cmdCancel = command("cmdCancel", "Cancel");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Sound File:", this), 0, 0);
    grid->addWidget(txtSoundFile, 0, 1);
    grid->addWidget(pctMore, 0, 2);
    grid->addWidget(new QLabel("Status:", this), 1, 0);
    grid->addWidget(pnlStatus, 1, 1);
    auto* media = new QHBoxLayout;
    media->addWidget(cmdPlay);
    media->addWidget(cmdRecord);
    media->addWidget(cmdStop);
    grid->addLayout(media, 2, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(grid);
    buttonColumn(all, cmdOK, cmdCancel);
    connect(pctMore, &QToolButton::clicked, this, [this] { pctMore_Click(); });
    forms::events(*txtSoundFile).keyDown = [this](int& key, int) {
        if (key != forms::vbKeyF4) return;
        // Zeroing the key marks F4 as used up, so the box does not handle it as well.
        key = 0;
        pctMore_Click();
    };
    connect(cmdPlay, &QPushButton::clicked, this, [this] { cmdPlay_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cmdRecord, &QPushButton::clicked, this, [this] { cmdRecord_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmRecSound::~frmRecSound() { closed_ = true; }

void frmRecSound::pctMore_Click() {
    forms::CommonDialog& dialog = frmTools().Dialog;
    std::string box = TrimBlanks(txtSoundFile->text().toStdString());
    std::string dir = ParentPath(box);
    if (dir.size() == 2 && dir[1] == ':') dir += '\\';  // a drive's root, not its current directory
    // The dialog object is shared through frmTools(), so its settings are written afresh before
    // each opening instead of relying on what an earlier use left.
    dialog.filter = "Sound Files (*.WAV)|*.WAV";
    dialog.filterIndex = 1;
    dialog.initDir = dir.empty() ? std::string() : dosfs::hostPath(dir);
    dialog.defaultExt = "WAV";
    dialog.dialogTitle = "Select Sound File";
    dialog.flags = forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY;
    dialog.fileName = "*.WAV";
    // The box holds DOS paths while the dialog works with host paths, hence the conversion both
    // ways. On cancel the box keeps its text.
    if (dialog.ShowOpen() == forms::kDialogOk)
        txtSoundFile->setText(QString::fromStdString(dosfs::dosPath(dialog.fileName)));
}

void frmRecSound::cmdPlay_Click() {
    // The wait below processes events, so Play can be clicked again during it; this test stops a
    // second wait from nesting inside the first.
    if (playing_) return;
    mci::MultimediaControl& sound = frmTools().Sound;
    sound.Wait = false;
    sound.Notify = false;
    sound.FileName = dosfs::hostPath(TrimBlanks(txtSoundFile->text().toStdString()));
    // Close lets go of a file left open by an earlier play. The error is read only after Open, so
    // the outcome of Close does not matter.
    sound.Command("Close");
    sound.Command("Open");
    if (sound.Error != 0) {
        forms::MsgBox(sound.ErrorMessage.empty() ? "Cannot Play " + sound.FileName : sound.ErrorMessage,
                      forms::MB_ICONEXCLAMATION);
        return;
    }
    // The control tells when the sound has played, so the wait ends there.
    sound.Notify = true;
    // Must be cleared before Play starts: a leftover true would end the wait at once, and clearing
    // it later could wipe out the signal of a very short sound.
    gSoundDone = false;
    sound.Command("Play");
    if (sound.Error != 0) {
        forms::MsgBox(sound.ErrorMessage, forms::MB_ICONEXCLAMATION);
        return;
    }
    pnlStatus->setText("Playing");
    playing_ = true;
    // DoEvents keeps the window alive, so Stop, OK and Cancel can be clicked while this loop runs,
    // and each of them sets gSoundDone. The 5 ms sleep keeps the loop from taking a whole
    // processor.
    while (!gSoundDone && !closed_) {
        forms::DoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (closed_) return;  // OK or Cancel ended the wait and closed the dialog
    playing_ = false;
    pnlStatus->clear();
}

void frmRecSound::cmdStop_Click() {
    frmTools().Sound.Command("Stop");
    // Ends the wait in cmdPlay_Click directly, without depending on a notification from the
    // control.
    gSoundDone = true;
    pnlStatus->clear();
}

std::vector<std::string> SoundRecorderCommand(bool* found) {
    bool there = false;
    GlobalSettingsFile(&there);
    // Two cases return an empty vector, no settings file and no recorder named in it; found lets
    // the caller tell them apart.
    if (found) *found = there;
    if (!there) return {};
    const std::string program = TrimBlanks(SoundRecordSetting());
    if (program.empty()) return {};
    // The quotes keep a program path with blanks in it together as one argument.
    return process::dosCommandArguments("\"" + program + "\"");
}

void frmRecSound::cmdRecord_Click() {
    bool settings = false;
    const std::vector<std::string> argv = SoundRecorderCommand(&settings);
    // Without a settings file the click does nothing, not even show the message below.
    if (!settings) return;
    process::StartRequest request;
    request.argv = argv;
    request.state = process::WindowState::Normal;
    // The empty test comes first, so startProgram is not called without a program; a result of 0
    // counts as a failed start.
    if (argv.empty() || process::startProgram(request) == 0)
        forms::MsgBox("Sound Recorder Not Found", forms::MB_ICONEXCLAMATION);
}

void frmRecSound::cmdOK_Click() {
    // When a sound is playing, this handler runs inside the loop of cmdPlay_Click, which in turn
    // runs inside exec(). Both flags are set so that the loop returns; until it does, exec()
    // cannot return to ShowRecordSoundDialog.
    gSoundDone = true;
    closed_ = true;
    accept();
}

void frmRecSound::cmdCancel_Click() {
    gSoundDone = true;
    closed_ = true;
    // The base version is called by name because reject() of this class leads back here and would
    // recurse without end.
    QDialog::reject();
}

// Sends Escape the same way as the Cancel button, so that a running wait is ended too.
void frmRecSound::reject() { cmdCancel_Click(); }

bool ShowRecordSoundDialog(std::string& fileName) {
    frmRecSound dialog(parentWindow());
    dialog.txtSoundFile->setText(QString::fromStdString(fileName));
    if (dialog.exec() != QDialog::Accepted) return false;
    // The text is handed back as it stands in the box, untrimmed and without a test that the file
    // exists.
    fileName = dialog.txtSoundFile->text().toStdString();
    return true;
}
