// The recorder window's buttons, its status line and the question before an unsaved recording is lost.
#include "soundrec/frmSoundRecorder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>

#include "platform/dosfs/dosfs.h"
#include "platform/forms/commondialog.h"
#include "platform/forms/msgbox.h"
#include "platform/mci/soundcontrol.h"

namespace {

// Four buttons drive a recorder, which holds the recording, and a player, which plays it from a
// temporary WAV file. Play and Save As both stop whatever is running first and then write the
// recording out, so neither works on one still growing. A successful start marks the recording
// unsaved and only a successful save clears that mark, which decides whether closing the window
// asks. While recording or playing, a 100 ms timer refreshes the status line.
const char* kInputNames[] = {"sound server", "ALSA device", "test tone"};

// Rounds to one decimal, so 2.34 gives "2.3 s"; snprintf cuts the text to the buffer if it would
// not fit.
std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

}  // namespace

frmSoundRecorder::frmSoundRecorder(std::string proposed) : proposed_(std::move(proposed)) {
    setObjectName("frmSoundRecorder");
    setWindowTitle("Sound Recorder");
    // The buttons get the window as parent, so Qt deletes them with it.
    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdRecord = button("cmdRecord", "&Record");
    cmdStop = button("cmdStop", "&Stop");
    cmdPlay = button("cmdPlay", "&Play");
    cmdSaveAs = button("cmdSaveAs", "Save &As...");
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setMinimumWidth(260);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdRecord, cmdStop, cmdPlay, cmdSaveAs}) buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addLayout(buttons);
    all->addWidget(lblStatus);
    connect(cmdRecord, &QPushButton::clicked, this, [this] { cmdRecord_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cmdPlay, &QPushButton::clicked, this, [this] { cmdPlay_Click(); });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] { cmdSaveAs_Click(); });
    tick_ = new QTimer(this);
    tick_->setInterval(100);
    connect(tick_, &QTimer::timeout, this, [this] { showStatus(); });
    player_ = std::make_unique<mci::MultimediaControl>("RecorderPlay");
    // The process number in the name keeps recorders running in separate processes from
    // overwriting each other's file. Nothing is written until Play is pressed.
    playFile_ = (std::filesystem::temp_directory_path() / ("soundrec-" + std::to_string(QCoreApplication::applicationPid()) + ".wav")).string();
    showStatus();
}

// The player is closed before its file is removed, so that it no longer holds it. The error code
// form of remove keeps a failed deletion from throwing out of the destructor.
frmSoundRecorder::~frmSoundRecorder() {
    recorder_.stop();
    if (player_) player_->Command("Close");
    std::error_code ec;
    std::filesystem::remove(playFile_, ec);
}

// The order of the tests matters: a recording under way also has a length, and so does one being
// played, so the plain "Recorded" text comes after both.
void frmSoundRecorder::showStatus() {
    std::string text;
    // The recorder's kind is used directly as an index, so kInputNames must keep the order of that
    // enumeration and have a name for each value.
    if (recorder_.recording())
        text = std::string("Recording from the ") + kInputNames[int(recorder_.kind())] + ": " + seconds(recorder_.seconds());
    else if (player_ && player_->Mode() == "playing")
        text = "Playing";
    else if (recorder_.seconds() > 0)
        text = "Recorded " + seconds(recorder_.seconds());
    else
        text = "Stopped";
    lblStatus->setText(QString::fromStdString(text));
}

// A second press during a recording is ignored, so it cannot restart it. When the start fails, the
// method leaves before touching unsaved_, which keeps its earlier value.
void frmSoundRecorder::cmdRecord_Click() {
    if (recorder_.recording()) return;
    player_->Command("Close");
    if (!recorder_.start()) {
        forms::MsgBox("No Sound Input Could Be Opened", forms::MB_ICONEXCLAMATION, "Sound Recorder");
        return;
    }
    unsaved_ = true;
    tick_->start();
    showStatus();
}

// Also called first by Play, Save As and closing, so it must work in any state. The recorder's
// length is still read after the stop, and the last showStatus shows it once the timer no longer
// does.
void frmSoundRecorder::cmdStop_Click() {
    if (recorder_.recording()) recorder_.stop();
    player_->Command("Stop");
    tick_->stop();
    showStatus();
}

void frmSoundRecorder::cmdPlay_Click() {
    cmdStop_Click();
    if (recorder_.seconds() <= 0) return;
    // The player lets go of the file from an earlier Play before writeWav writes it anew.
    player_->Command("Close");
    if (!recorder_.writeWav(playFile_)) return;
    player_->FileName = playFile_;
    player_->Command("Open");
    player_->Command("Play");
    if (player_->Error != 0) {
        forms::MsgBox(player_->ErrorMessage, forms::MB_ICONEXCLAMATION, "Sound Recorder");
        return;
    }
    tick_->start();
    showStatus();
}

// Returns true only when the file was written. Closing the window relies on this: a cancelled
// dialog, an empty recording or a failed write all count as not saved.
bool frmSoundRecorder::cmdSaveAs_Click() {
    cmdStop_Click();
    if (recorder_.seconds() <= 0) {
        forms::MsgBox("Nothing Has Been Recorded", forms::MB_ICONINFORMATION, "Sound Recorder");
        return false;
    }
    forms::CommonDialog dialog;
    dialog.dialogTitle = "Save As";
    dialog.filter = "Sound Files (*.WAV)|*.WAV";
    dialog.defaultExt = "WAV";
    dialog.flags = forms::OFN_OVERWRITEPROMPT | forms::OFN_HIDEREADONLY;
    dialog.fileName = proposed_.empty() ? "*.WAV" : dosfs::hostPath(proposed_);
    if (dialog.ShowSave() != forms::kDialogOk) return false;
    if (!recorder_.writeWav(dialog.fileName)) {
        forms::MsgBox("Could not Write " + dialog.fileName + ": " + dosfs::lastError(), forms::MB_ICONEXCLAMATION,
                      "Sound Recorder");
        return false;
    }
    // Reached only after a successful write, so a failure keeps the old proposal and the unsaved
    // mark. The next save offers this name again, and the title shows just its last part, such as
    // "Sound Recorder - take.wav".
    proposed_ = dialog.fileName;
    unsaved_ = false;
    setWindowTitle(QString::fromStdString("Sound Recorder - " + std::filesystem::path(proposed_).filename().string()));
    return true;
}

void frmSoundRecorder::closeEvent(QCloseEvent* e) {
    cmdStop_Click();
    if (unsaved_) {
        const int answer = forms::MsgBox("Save the Recording Before Closing?",
                                         forms::MB_YESNOCANCEL | forms::MB_ICONQUESTION, "Sound Recorder");
        // Cancel keeps the window open, and so does Yes when the save does not succeed, so the
        // recording is not lost. No closes without saving.
        if (answer == forms::IDCANCEL || (answer == forms::IDYES && !cmdSaveAs_Click())) {
            e->ignore();
            return;
        }
    }
    e->accept();
}
