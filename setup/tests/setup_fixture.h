// Test fixture of the installer: a drive C: and a Windows directory in a temporary folder, the globals
// reset, whole-file helpers, and modal dialogs answered in turn as they open.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/dosfs/dosfs.h"
#include "platform/profile/profile.h"
#include "setup/setup.h"
#include "testsupport/file_bytes.h"

namespace setup_test {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& p) { return testsupport::FileBytes(p); }

inline void writeBytes(const fs::path& p, const std::string& data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << data;
}

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root = fs::temp_directory_path() / ("setup-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root / "drive_c");
        fs::create_directories(root / "windows");
        dosfs::setDrive('C', (root / "drive_c").string());
        gWindowsDir = (root / "windows").string() + "\\";
        gSystemDir = gWindowsDir + "SYSTEM\\";
        gDestDir = "C:\\CORVANE\\";
        gSourceDir = (root / "disk1").string() + "\\";
        gSetupTitle = "Corvane Setup";
        gClusterSize = 4096;
        gSetupCancelled = false;
        gDisks.clear();
        gSections.clear();
        gFiles.clear();
        gTotalBytes = 0;
    }
    void TearDown() override {
        dosfs::changeDirectory(fs::temp_directory_path().string());
        std::error_code ec;
        fs::permissions(root, fs::perms::all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    fs::path drive() const { return root / "drive_c"; }
    fs::path root;
};

// Runs each answer in turn on the modal dialog that is open when it comes up (checked every 5 ms):
// an answer gets the dialog and returns true when it has dealt with it.
class ModalAnswers {
public:
    using Answer = std::function<bool(QWidget* dialog)>;
    explicit ModalAnswers(std::deque<Answer> answers) : answers_(std::move(answers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || answers_.empty() || busy_) return;
            busy_ = true;
            if (answers_.front()(modal)) {
                answers_.pop_front();
                ++answered;
            }
            busy_ = false;
        });
        timer_.start(5);
    }
    int answered = 0;
    bool done() const { return answers_.empty(); }

private:
    std::deque<Answer> answers_;
    QTimer timer_;
    bool busy_ = false;
};

}  // namespace setup_test
