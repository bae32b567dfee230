// A pair of connected pseudo-terminals made by socat, for tests of code that talks to serial ports.
#pragma once

#include <sys/types.h>

#include <string>

class PtyPair {
public:
    // Starts socat with the two ends as links in dir; ok() tells whether both appeared.
    explicit PtyPair(const std::string& dir);
    ~PtyPair();
    bool ok() const { return ok_; }
    static bool haveSocat();
    const std::string& ours() const { return a_; }   // the end the code under test opens
    const std::string& peer() const { return b_; }   // the device's end
    // Reads what arrived at the peer's end within ms milliseconds.
    std::string readPeer(int ms);
    void writePeer(const std::string& bytes);
    // `stty -a` of our end.
    std::string stty() const;

private:
    std::string a_, b_;
    pid_t pid_ = 0;
    int peerFd_ = -1;
    bool ok_ = false;
};
