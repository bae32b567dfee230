// The registry of in-process DDE services and the label's link to one of them.
#include "platform/forms/ddelink.h"

#include <map>

namespace forms {
namespace {

// tolower is undefined for negative values, which a plain char above 127 may be, hence the cast.
std::string lowerCase(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

std::map<std::string, DdeExecuteHandler>& servers() {
    static std::map<std::string, DdeExecuteHandler> table;
    return table;
}

}  // namespace

void registerDdeServer(const std::string& application, DdeExecuteHandler handler) {
    if (handler) servers()[lowerCase(application)] = std::move(handler);
    else servers().erase(lowerCase(application));
}

int DdeLabel::setLinkMode(int mode) {
    if (mode == kLinkNone) {
        mode_ = kLinkNone;
        server_ = nullptr;
        return 0;
    }
    // With LinkTopic "Shell|Groups" the table is searched for "shell" and the topic becomes
    // "Groups"; without a bar the whole text is the application and the topic is empty.
    const std::size_t bar = LinkTopic.find('|');
    const std::string application = LinkTopic.substr(0, bar);
    const auto found = servers().find(lowerCase(application));
    // A failed lookup returns before any member is written, so a link already open stays as it
    // was.
    if (found == servers().end()) return kDdeNoServer;
    // The link keeps its own copy of the handler, so withdrawing the service later does not close
    // it.
    server_ = found->second;
    topic_ = bar == std::string::npos ? std::string() : LinkTopic.substr(bar + 1);
    mode_ = mode;
    return 0;
}

int DdeLabel::LinkExecute(const std::string& command) {
    if (mode_ == kLinkNone || !server_) return kDdeNoChannel;
    return server_(topic_, command) ? 0 : kDdeRefused;
}

}  // namespace forms
