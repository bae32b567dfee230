// Another program on a file set, for the tests of what a second program may do meanwhile: a child process
// that opens the set by name with a database context of its own, adds a folder without saving, and holds
// the set until it is told to save (optionally pausing inside the save) or to end.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/filestore.h"
#include "core/base/globals.h"
#include "core/navigation.h"

class OtherProgram {
public:
    // Starts the child on the set at base (a path without extension, or "" for File > New in the current
    // directory). This process must hold no file set: a child shares the locks its parent holds.
    explicit OtherProgram(const std::string& base, const char* pauseAtSaveStep = nullptr) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            Run(base, pauseAtSaveStep, ends[1]);
        }
        ::close(ends[1]);
        socket_ = ends[0];
        ready_ = Receive() == 'r';
    }
    ~OtherProgram() {
        if (pid_ <= 0) return;
        Send('q');
        ::waitpid(pid_, nullptr, 0);
        ::close(socket_);
    }
    // The set is open there, with one folder more than on disk.
    bool ready() const { return ready_; }
    // Starts its save; with a pause step, returns once the save stands there (true), else when it ended.
    bool startSave() {
        Send('s');
        const char answer = Receive();
        return answer == 'p' || answer == 'y';
    }
    // Lets a paused save go on; true when it completed.
    bool resumeSave() {
        Send('c');
        return Receive() == 'y';
    }

private:
    [[noreturn]] static void Run(const std::string& base, const char* pauseAt, int socket) {
        const auto send = [socket](char c) { [[maybe_unused]] ssize_t n = ::send(socket, &c, 1, MSG_NOSIGNAL); };
        const auto receive = [socket] {
            char c = 'q';
            return ::recv(socket, &c, 1, 0) == 1 ? c : 'q';
        };
        gDbHandle = d4init_v();
        code4exclusive(gDbHandle, 1);
        gFileOpen = false;
        if (base.empty()) NewFile();
        else OpenFile(base);
        if (!gFileOpen) {
            send('x');
            ::_exit(2);
        }
        AddFolder(true, false);
        send('r');
        if (receive() != 's') ::_exit(0);  // ends with the set open and changed, as a program that dies
        if (pauseAt) {
            SetSaveStepHook([&](const char* step) {
                if (std::string(step) != pauseAt) return;
                send('p');
                receive();
            });
        }
        send(SaveFile() ? 'y' : 'n');
        receive();
        ::_exit(0);
    }
    void Send(char c) { [[maybe_unused]] ssize_t n = ::send(socket_, &c, 1, MSG_NOSIGNAL); }
    char Receive() {
        char c = 'x';
        return ::recv(socket_, &c, 1, 0) == 1 ? c : 'x';
    }

    pid_t pid_ = -1;
    int socket_ = -1;
    bool ready_ = false;
};
