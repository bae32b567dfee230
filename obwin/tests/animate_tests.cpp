// The main window's Animate on Qt's offscreen platform: one hidden control on the canvas, loaded
// from the program directory; ResetFileState hides it; properties set and read by name reach the
// control with its error numbers; without the library the window has none and the error log says so.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "present/show/animate.h"
#include "obwin/frmMain.h"
#include "core/base/globals.h"
#include "core/filestate.h"
#include "obwin/startup.h"
#include "obwin/wiring.h"
#include "platform/cchost/controlwidget.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/tests/qt_test_env.h"

namespace {

class MainAnimate : public ::testing::Test {
protected:
    void SetUp() override { dosfs::setProgramDirectory(CORVANE_BIN_DIR); }
    void TearDown() override {
        UnloadMainForm();
        gCanvas = nullptr;
        dosfs::setProgramDirectory("");
    }
    frmMain* load() {
        WireSubsystems();  // the per-file reset hides the animation through the program's wiring
        frmMain* m = LoadMainForm();
        m->resize(640, 480);
        m->show();
        forms::DoEvents();
        return m;
    }
};

TEST_F(MainAnimate, OneHiddenAnimateOnTheCanvas) {
    frmMain* m = load();
    ASSERT_NE(m->Animate, nullptr) << "library: " << AnimationControlLibrary();
    EXPECT_EQ(AnimationControlLibrary(), std::string(CORVANE_BIN_DIR) + "/libanimctl.so");
    EXPECT_EQ(m->Animate->objectName(), "Animate");
    EXPECT_EQ(m->Animate->parentWidget(), m->canvas);
    EXPECT_EQ(m->canvas->findChildren<cchost::ControlWidget*>().size(), 1);
    EXPECT_FALSE(m->Animate->isVisible());
    EXPECT_EQ(m->Animate->property(QStringLiteral("Visible")), QVariant(false));
    EXPECT_EQ(m->Animate->property(QStringLiteral("Parent")), QVariant(QStringLiteral("canvas")));
    // Reached through the current canvas, and not without one.
    EXPECT_EQ(CanvasAnimate(), m->Animate);
    gCanvas = nullptr;
    EXPECT_EQ(CanvasAnimate(), nullptr);
    EXPECT_EQ(SetAnimateProperty(QStringLiteral("Speed"), 40), cchost::kHostNoSuchProperty);
}

TEST_F(MainAnimate, ResetFileStateHidesAnimate) {
    frmMain* m = load();
    ASSERT_NE(m->Animate, nullptr);
    ASSERT_EQ(SetAnimateProperty(QStringLiteral("Visible"), true), 0);
    ASSERT_TRUE(m->Animate->isVisible());
    ResetFileState();
    EXPECT_FALSE(m->Animate->isVisible());
    QVariant visible;
    EXPECT_EQ(GetAnimateProperty(QStringLiteral("Visible"), visible), 0);
    EXPECT_EQ(visible, QVariant(false));
}

TEST_F(MainAnimate, PropertiesByNameReachTheControl) {
    frmMain* m = load();
    ASSERT_NE(m->Animate, nullptr);
    // In order: each set's result, then what the property reads (a refused value leaves the last one).
    struct Case {
        const char* name;
        QVariant value;
        int result;
        QVariant reads;
    };
    const Case cases[] = {
        {"Speed", 40, 0, 40},
        {"speed", 1000, 0, 1000},
        {"Speed", 18, cchost::kHostInvalidValue, 1000},
        {"Speed", 1001, cchost::kHostInvalidValue, 1000},
        {"Speed", 19, 0, 19},
        {"EndLoop", 999, 0, 999},
        {"EndLoop", 1000, cchost::kHostInvalidValue, 999},
        {"PauseAtEnd", 50001, cchost::kHostInvalidValue, 0},
        {"FullScreen", true, 0, true},
        {"HideAnimation", true, 0, true},
        {"Left", 40, 0, 40},
        {"Top", -800, 0, -800},
        {"Width", 320, 0, 320},
        {"Animation", QString(), 0, QString()},
        {"NoSuchProperty", 1, cchost::kHostNoSuchProperty, QVariant()},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(SetAnimateProperty(name, c.value), c.result) << c.name << " = " << c.value.toString().toStdString();
        QVariant v;
        const int read = GetAnimateProperty(name, v);
        if (c.reads.isValid()) {
            EXPECT_EQ(read, 0) << c.name;
            EXPECT_EQ(v, c.reads) << c.name;
        } else {
            EXPECT_EQ(read, cchost::kHostNoSuchProperty) << c.name;
        }
    }
    EXPECT_EQ(m->Animate->x(), 40);
    EXPECT_EQ(m->Animate->y(), -800);
    // A file the control cannot play: the error the program reports as an invalid animation file.
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.flc");
    std::ofstream(bad.toStdString(), std::ios::binary) << std::string(300, 'A');
    EXPECT_EQ(SetAnimateProperty(QStringLiteral("Animation"), bad), 321);
}

TEST_F(MainAnimate, WithoutTheLibraryThereIsNoAnimateAndTheLogSaysWhy) {
    QTemporaryDir bare;
    const std::string previous = dosfs::currentHostDirectory();
    ASSERT_TRUE(dosfs::changeDirectory(bare.path().toStdString()));
    dosfs::setProgramDirectory(bare.path().toStdString());
    frmMain* m = load();
    dosfs::changeDirectory(previous);
    EXPECT_EQ(m->Animate, nullptr);
    EXPECT_EQ(CanvasAnimate(), nullptr);
    EXPECT_EQ(SetAnimateProperty(QStringLiteral("Play"), true), cchost::kHostNoSuchProperty);
    ResetFileState();   // nothing to hide, nothing fails
    std::ifstream log(bare.filePath("ERROR.LOG").toStdString());
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().rfind("Animation control not loaded: " + bare.path().toStdString() + "/libanimctl.so: ", 0), 0u)
        << text.str();
}

}  // namespace
