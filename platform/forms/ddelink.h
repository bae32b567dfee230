// DDE conversations of a label with a server in the same process: the label's LinkTopic
// ("application|topic"), LinkMode (opening and closing the link), LinkTimeout and LinkExecute, and
// the registry where a program names the services it offers (the program-group service of the shell).
#pragma once

#include <QLabel>
#include <functional>
#include <string>

namespace forms {

// Carries out one command string on a topic; false when the server refuses it.
using DdeExecuteHandler = std::function<bool(const std::string& topic, const std::string& command)>;
// Offers a service under an application name (compared without regard to case); an empty handler
// withdraws it.
void registerDdeServer(const std::string& application, DdeExecuteHandler handler);

// Link modes and the error numbers of the run time.
enum LinkModes { kLinkNone = 0, kLinkAutomatic = 1, kLinkManual = 2, kLinkNotify = 3 };
inline constexpr int kDdeNoServer = 282;    // no application responded to the initiate
inline constexpr int kDdeRefused = 285;     // the application would not perform the command
inline constexpr int kDdeNoChannel = 293;   // a command on a label without an open link

class DdeLabel : public QLabel {
public:
    explicit DdeLabel(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {}

    std::string LinkTopic;   // "application|topic"
    int LinkTimeout = 50;    // tenths of a second; a server in the process answers at once
    int LinkMode() const { return mode_; }
    // Opens the link to the server named by LinkTopic (any mode but kLinkNone) or closes it;
    // 0 or kDdeNoServer.
    int setLinkMode(int mode);
    // Sends a command over the open link: 0, kDdeNoChannel or kDdeRefused.
    int LinkExecute(const std::string& command);

private:
    int mode_ = kLinkNone;
    DdeExecuteHandler server_;
    std::string topic_;
};

}  // namespace forms
