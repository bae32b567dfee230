// The sound recorder's window: Record, Stop, Play and Save As... over the sound input, the recording
// played through the media layer and saved as a 16-bit PCM WAV file.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "platform/audioin/recorder.h"

class QLabel;
class QPushButton;
class QTimer;
namespace mci {
class MultimediaControl;
}

class frmSoundRecorder : public QWidget {
public:
    // proposed: the file Save As offers first ("" none).
    explicit frmSoundRecorder(std::string proposed = {});
    ~frmSoundRecorder() override;

    QPushButton* cmdRecord = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdSaveAs = nullptr;
    QLabel* lblStatus = nullptr;

    void cmdRecord_Click();
    void cmdStop_Click();
    void cmdPlay_Click();
    // False when nothing was saved (no recording, cancelled, or the file could not be written).
    bool cmdSaveAs_Click();

    const audioin::Recorder& recorder() const { return recorder_; }
    bool unsaved() const { return unsaved_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showStatus();
    audioin::Recorder recorder_;
    std::unique_ptr<mci::MultimediaControl> player_;
    QTimer* tick_ = nullptr;
    std::string proposed_, playFile_;
    bool unsaved_ = false;
};
