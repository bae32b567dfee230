// The multimedia control: a device type and a file name, commands given by name ("Open", "Close",
// "Play", "Stop", ...) carried out through the media command interpreter under an alias of the
// control's own, the last command's error, and the Done event of a command given with Notify. Wait and
// Notify hold for the next command only, as the control's users expect.
#pragma once

#include <functional>
#include <string>

namespace mci {

class MultimediaControl {
public:
    explicit MultimediaControl(std::string name);
    ~MultimediaControl();
    MultimediaControl(const MultimediaControl&) = delete;
    MultimediaControl& operator=(const MultimediaControl&) = delete;

    std::string DeviceType = "WaveAudio";
    std::string FileName;
    bool Wait = false;
    bool Notify = false;

    // Carries out a command: Open, Close, Play, Pause, Stop, Prev (to the start), Next (to the end),
    // Step. Afterwards Error is 0 or the interpreter's error number; Wait and Notify are false again.
    void Command(const std::string& command);
    int Error = 0;
    std::string ErrorMessage;
    // "playing", "stopped", "paused", or "" when nothing is open.
    std::string Mode() const;

    // Raised when a command given with Notify has completed: 1 successful, 2 superseded, 4 aborted,
    // 8 failed.
    std::function<void(int notifyCode)> Done;

    const std::string& alias() const { return alias_; }

private:
    int run(const std::string& command, bool notify);
    std::string alias_;
    bool open_ = false;
};

}  // namespace mci
