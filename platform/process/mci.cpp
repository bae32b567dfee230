// Registration point of the media command interpreter and the two command-string calls over it; with
// no interpreter every command fails with the invalid-device error.
#include "platform/process/mci.h"

#include <utility>

namespace mci {
namespace {

Interpreter& current() {
    static Interpreter interpreter;
    return interpreter;
}

std::string builtInText(int error) {
    if (error == MCIERR_INVALID_DEVICE_NAME) return "The specified device is not open or is not recognized by MCI.";
    return std::string();
}

void cut(std::string& text, int size) {
    if (size <= 0) text.clear();
    else if (text.size() > std::size_t(size - 1)) text.resize(std::size_t(size - 1));
}

}  // namespace

Interpreter registerInterpreter(Interpreter interpreter) { return std::exchange(current(), std::move(interpreter)); }

bool interpreterRegistered() { return bool(current().sendString); }

int mciSendString(const std::string& command, std::string& reply, int replySize, void* callbackWindow) {
    reply.clear();
    if (!current().sendString) return MCIERR_INVALID_DEVICE_NAME;
    int error = current().sendString(command, reply, callbackWindow);
    cut(reply, replySize);
    return error;
}

bool mciGetErrorString(int error, std::string& text, int bufferSize) {
    text = current().errorText ? current().errorText(error) : std::string();
    if (text.empty()) text = builtInText(error);
    cut(text, bufferSize);
    return !text.empty();
}

}  // namespace mci
