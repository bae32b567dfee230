// socat in a child process linking two raw pseudo-terminals; the peer end opened non-blocking.
#include "pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

// Gives tests a serial line without hardware: a socat child links two pseudo-terminals, the code
// under test opens one end and this class plays the device on the other. The constructor starts
// the child and opens the peer end, which readPeer and writePeer then use, so ok() must be true
// before either is called. The destructor ends the child.
bool PtyPair::haveSocat() { return std::system("command -v socat >/dev/null 2>&1") == 0; }

PtyPair::PtyPair(const std::string& dir) : a_(dir + "/ttyA"), b_(dir + "/ttyB") {
    const std::string left = "pty,raw,echo=0,link=" + a_, right = "pty,raw,echo=0,link=" + b_;
    pid_ = ::fork();
    if (pid_ == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execlp("socat", "socat", left.c_str(), right.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The child creates the links some time after the fork, so both are polled for at most 200
    // times 10 ms, two seconds.
    for (int i = 0; i < 200 && !(std::filesystem::exists(a_) && std::filesystem::exists(b_)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process.
    if (std::filesystem::exists(a_) && std::filesystem::exists(b_)) peerFd_ = ::open(b_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ok_ = peerFd_ >= 0;
}

PtyPair::~PtyPair() {
    if (peerFd_ >= 0) ::close(peerFd_);
    // The check matters: kill with -1, the result of a failed fork, would signal every process it
    // may reach. waitpid then reaps the child.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

// Runs for the whole time even after bytes arrive, so an answer in several pieces is collected
// completely.
std::string PtyPair::readPeer(int ms) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{peerFd_, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
            char buf[256];
            const ssize_t n = ::read(peerFd_, buf, sizeof buf);
            if (n > 0) got.append(buf, std::size_t(n));
        }
    }
    return got;
}

void PtyPair::writePeer(const std::string& bytes) {
    if (::write(peerFd_, bytes.data(), bytes.size()) < 0) std::perror("write");
}

std::string PtyPair::stty() const {
    std::string out;
    FILE* p = ::popen(("stty -F '" + a_ + "' -a 2>&1").c_str(), "r");
    if (!p) return out;
    std::array<char, 256> buf;
    while (std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    ::pclose(p);
    return out;
}
