// corvane_mciplay FILE: plays a media file through the interpreter with the system's sound device (or
// the silent sink when there is none) and prints the milliseconds the play took and the output used.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/mci/audio.h"
#include "platform/mci/interpreter.h"
#include "platform/mci/player.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane_mciplay FILE\n");
        return 2;
    }
    QApplication app(argc, argv);
    mci::setPathResolver([](const std::string& n) { return n; });
    std::string reply;
    if (int e = mci::executeCommand(std::string("open \"") + argv[1] + "\" alias media", reply)) {
        std::fprintf(stderr, "open: error %d\n", e);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    mci::executeCommand("play media", reply);
    for (;;) {
        mci::executeCommand("status media mode", reply);
        if (reply != "playing") break;
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%lld\n", static_cast<long long>(ms.count()));
    // The device plays out what it still holds before the program ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    mci::closeAllDevices();
    return 0;
}
