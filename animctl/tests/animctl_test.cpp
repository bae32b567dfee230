// The animation control loaded through the control host: defaults, every accepted and
// refused value of the properties, read-only properties, speeds, loading and unloading,
// AnimStop and AnimFrame events, AutoPlay, popups, the pictures shown, the sound played
// through the media command interpreter, and drags of one control onto another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSpinBox>
#include <filesystem>
#include <functional>
#include <fstream>

#include "animctl/anim_record.h"
#include "platform/anim/flc.h"
#include "platform/anim/tests/flic_writer.h"
#include "platform/cchost/controlwidget.h"
#include "platform/cchost/host_internal.h"
#include "platform/mci/audio.h"
#include "platform/mci/interpreter.h"
#include "platform/mci/player.h"
#include "testsupport/modal_answer.h"
#include "testsupport/scripted_prompter.h"

namespace {

// Drives the control library through a ControlWidget by setting properties and sending messages,
// then checks the result codes, the raised events, grabbed pixels and the state of the media
// player. The AnimCtl fixture writes its small animation, picture, script and wave files once per
// suite and builds a fresh control for each test, so tests share files but no control state.
// AnimCtlDesign reuses that set-up with the host in design mode, where other result codes apply.
// Starts, stops and popups can take effect after the call that asks for them, so tests run the
// event loop through settle, settleUntil or waitWhilePlaying before they read the outcome.
const QString kLibrary = QStringLiteral(CORVANE_BIN_DIR "/libanimctl.so");

// Frames of one colour each (index = frame + 1), colour i of the palette = (i*3, 255-i, i*7).
fliwriter::Bytes solidAnimation(int frames, int speedMs, int w = 32, int h = 20) {
    // Writes one frame more than asked: the extra one at the end repeats the first picture, so a
    // loop can go from the last frame back to the start by a delta. With frames = 5 the colours
    // are 1, 2, 3, 4, 5, 1. finish gets the count without the extra frame, and 5 is what
    // FrameCount is later expected to read.
    fliwriter::Writer wr(w, h, true, speedMs);
    fliwriter::Image prev(w, h);
    for (int f = 0; f <= frames; ++f) {
        fliwriter::Image cur(w, h, static_cast<std::uint8_t>((f == frames ? 0 : f) + 1));
        wr.beginFrame();
        // The palette goes into the first frame only; later frames rely on it still being in
        // force.
        if (f == 0) wr.chunk(anim::kColor256, fliwriter::colourChunk(fliwriter::testPalette(false)));
        // The first frame is coded whole because nothing precedes it. Later ones hold only the
        // lines that differ from prev, which is why prev must be updated at the end of each pass.
        wr.chunk(f == 0 ? anim::kByteRun : anim::kDeltaFli, f == 0 ? fliwriter::byteRunChunk(cur) : fliwriter::lineDeltaChunk(prev, cur));
        wr.endFrame();
        prev = cur;
    }
    return wr.finish(frames);
}

// A mono 16-bit wave of ms milliseconds at 8000 samples a second: a quiet square tone.
fliwriter::Bytes waveFile(int ms) {
    // 8000 samples a second make 8 a millisecond, so 3000 ms give 24000 samples, or 48000 bytes of
    // data.
    const std::uint32_t samples = static_cast<std::uint32_t>(ms) * 8;
    fliwriter::Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make 36, and the samples follow. For 3000 ms it is 48036
    // in a file of 48044 bytes.
    fliwriter::put32(b, 36 + samples * 2);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    // Length of the format chunk's body: the six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 =
    // 16 bytes.
    fliwriter::put32(b, 16);
    fliwriter::put16(b, 1);       // PCM
    fliwriter::put16(b, 1);       // mono
    fliwriter::put32(b, 8000);
    fliwriter::put32(b, 16000);   // bytes a second
    // Bytes per sample frame: one channel of 16 bits. It has to agree with the 16000 bytes a
    // second above, which is 8000 * 2.
    fliwriter::put16(b, 2);
    fliwriter::put16(b, 16);
    for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
    fliwriter::put32(b, samples * 2);
    // The level flips every 20 samples between -1024 (0xFC00 as a signed 16-bit number) and 1024,
    // so a full wave takes 40 samples, which is 200 Hz.
    for (std::uint32_t i = 0; i < samples; ++i) fliwriter::put16(b, (i / 20) % 2 ? 0x0400 : 0xFC00);
    return b;
}

// Holds one control per test and the files shared by a suite. The order in SetUp matters: design
// mode is chosen before the control is created, and the event handler is attached after show, so
// events raised during creation are not in the list a test counts.
class AnimCtl : public ::testing::Test {
protected:
    // Runs once for AnimCtl and once more for AnimCtlDesign, which inherits it; each suite's
    // TearDownTestSuite deletes the folder again. The process id in the name keeps test processes
    // running side by side out of each other's files.
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("corvane-animctl-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The speeds are chosen for timing: five.flc and other.flc finish within a fraction of a
        // second, while slow.flc holds each frame for 200 ms, so a test can look at a play in
        // progress.
        write("five.flc", solidAnimation(5, 20));
        write("other.flc", solidAnimation(8, 25, 40, 24));
        write("slow.flc", solidAnimation(4, 200));
        // 300 equal bytes that form no valid animation header, for the refused load.
        write("bad.flc", fliwriter::Bytes(300, 0x41));
        // A 2 x 1 8-bit picture and a script of two animations and the picture.
        write("still.bmp", fliwriter::tinyBmp());
        // OTHER.FLC is spelled in capitals although the file is other.flc, so the script's 14
        // frames are only reached if names are matched without regard to case on a case-sensitive
        // file system.
        std::string script = "ANIMSCRIPT\nfive.flc\nOTHER.FLC\nstill.bmp\n";
        write("show.scr", fliwriter::Bytes(script.begin(), script.end()));
        write("tune.wav", waveFile(3000));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
    static void write(const std::string& name, const fliwriter::Bytes& b) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded at once.
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    static QString file(const char* name) { return QString::fromStdString((dir_ / name).string()); }

    // A failed ASSERT here makes the test body be skipped, so the tests can use control without
    // checking it for null.
    void SetUp() override {
        // Set before the control exists, so that it is in the wanted mode from its creation on.
        cchost::setDesignMode(design_);
        control = std::make_unique<cchost::ControlWidget>(kLibrary, QStringLiteral("VBAnimation"));
        ASSERT_TRUE(control->isValid()) << control->errorText().toStdString();
        control->setObjectName(QStringLiteral("Animate"));
        control->resize(64, 48);
        control->show();
        control->setEventHandler([this](const QString& name, const QVector<qint32>& args) {
            // Keeps only the first argument; value(0) gives 0 for an event that carries none.
            events.push_back({name, args.value(0)});
        });
        settle(20);
    }
    // The control is destroyed while its own mode is still in force; only then is the process-wide
    // design mode put back, so the next test does not inherit it.
    void TearDown() override {
        control.reset();
        cchost::setDesignMode(false);
    }
    // Lets posted messages and timers run for ms.
    static void settle(int ms) {
        // The loop tests the time at its end, so events are processed at least once even for ms =
        // 0. The wait is a minimum: a slow handler can make it longer.
        QElapsedTimer t;
        t.start();
        do QApplication::processEvents(QEventLoop::AllEvents, 5);
        while (t.elapsed() < ms);
    }
    // Lets posted messages and timers run until done() holds, for at most limitMs.
    static bool settleUntil(const std::function<bool()>& done, int limitMs = 5000) {
        // done is tested before the first pass, so a condition that already holds returns without
        // running events. It is called once more for the result, so a condition that comes true in
        // the last pass still counts; done must therefore have no side effects.
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    // Polls Play until it reads false, and gives false when the limit passes first. The play must
    // already have begun: if Play is still waiting to be set by AutoPlay, this returns true at
    // once, so callers settle first or set Play themselves.
    bool waitWhilePlaying(int limitMs = 5000) {
        QElapsedTimer t;
        t.start();
        while (control->property(QStringLiteral("Play")).toBool()) {
            if (t.elapsed() > limitMs) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // Gives the events that follow the end of a play time to arrive, so that counts read
        // afterwards are complete.
        settle(20);
        return true;
    }
    // Counts by name over everything raised since SetUp, so a second play in one test adds to the
    // first: AnimStop goes from 1 to 2.
    int count(const char* name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](auto& e) { return e.first == name; }));
    }
    // Views the control's instance data as its own record, to check stored bits and values that a
    // property would translate on reading. The pointer is fetched again on each call, and the
    // tests read through it at once and do not keep it.
    const animctl::ANIM* record() const {
        return reinterpret_cast<const animctl::ANIM*>(control->state()->data.data());
    }

    // Read by SetUp, which runs after the constructors, so a derived fixture can set it in its
    // constructor.
    bool design_ = false;
    std::unique_ptr<cchost::ControlWidget> control;
    std::vector<std::pair<QString, qint32>> events;
    // Static because the files belong to the suite while fixture objects are made anew for each
    // test.
    static std::filesystem::path dir_;
};
std::filesystem::path AnimCtl::dir_;

// Same set-up with the host in design mode. It is a suite of its own for the test framework, so
// its tests run with their own copy of the files.
class AnimCtlDesign : public AnimCtl {
protected:
    AnimCtlDesign() { design_ = true; }
};

TEST_F(AnimCtl, ANewControlHasTheDefaults) {
    struct Default { const char* name; QVariant value; };
    // The values a control reads before anything is set. Speed and DesignSpeed are both 0 since no
    // animation is loaded; the origin, size and position properties are 0 for the same untouched
    // state.
    const Default defaults[] = {
        {"Animation", QString()}, {"Handle", 0},          {"Play", false},        {"Pause", false},
        {"AutoPlay", true},       {"Type", 0},            {"MemoryLoad", false},  {"HideAnimation", false},
        {"ColorCycling", true},   {"AllColors", false},   {"LoopFrame", true},    {"FullScreen", false},
        {"FrameEvents", true},    {"StatusEvents", true}, {"XOrigin", 0},         {"YOrigin", 0},
        {"Speed", 0},             {"DesignSpeed", 0},     {"AnimWidth", 0},       {"AnimHeight", 0},
        {"FrameCount", 0},        {"PositionFrame", 0},   {"PositionLoop", 0},    {"EndFrame", 0},
        {"EndLoop", 0},           {"PauseAtEnd", 0},      {"Sound", QString()},   {"Device", QString()},
        {"SoundRepeats", 0},      {"SoundDelay", 0},      {"BeginFade", 0},       {"EndFade", 0},
        {"BeginFadeTime", 500},   {"EndFadeTime", 500},   {"AnimWindow", 0},      {"FSDelay", 1500},
    };
    for (const Default& d : defaults) {
        QVariant v;
        ASSERT_EQ(control->property(QString::fromLatin1(d.name), v), 0) << d.name;
        EXPECT_EQ(v, d.value) << d.name << " reads " << v.toString().toStdString();
    }
    // Adding or removing a property of the control, or a standard one it takes from the host,
    // changes this count.
    EXPECT_EQ(control->propertyNames().size(), 53);
    // These two refuse a plain read with 422, yet the text of AnimSettings can be had below: the
    // value and the display text are asked for by separate routes.
    for (const char* byMessageOnly : {"AnimSettings", "Help"}) {
        QVariant v;
        EXPECT_EQ(control->property(QString::fromLatin1(byMessageOnly), v), 422) << byMessageOnly;
    }
    QString text;
    EXPECT_EQ(control->propertyText(QStringLiteral("Animation"), text), 0);
    EXPECT_EQ(text, QStringLiteral("(none)"));
    EXPECT_EQ(control->propertyText(QStringLiteral("AnimSettings"), text), 0);
    EXPECT_EQ(text, QStringLiteral("Press button at right ->"));
    EXPECT_EQ(control->propertyText(QStringLiteral("BeginFade"), text), 0);
    // An enumerated value is shown by name: BeginFade holds 0 and its text is Cut.
    EXPECT_EQ(text, QStringLiteral("Cut"));
}

// One attempt to set a property, with the result code expected and the value it should read
// afterwards. Both the design-mode and the run-time limits tests use it; readBack counts only
// where result is 0.
struct ValueCase {
    const char* property;
    qint64 value;
    int result;
    qint64 readBack;   // when accepted
};

// Every range limit, in design mode.
TEST_F(AnimCtlDesign, PropertiesAcceptAndRefuseTheirLimits) {
    // In these rows 380 answers a value out of range and 422 a property that cannot be set in
    // design mode. EndLoop takes 65535 besides 0 to 999 and reads it back as -1, the same 16 bits
    // taken as signed. PauseAtEnd 65536 + 5 would become an allowed 5 if cut to 16 bits, so its
    // refusal shows that the range is checked on the full value. Rows run in order on one control,
    // so each starts from what the last accepted row for that property left.
    const ValueCase cases[] = {
        {"Speed", 0, 0, 0},               {"Speed", 18, 380, 0},            {"Speed", 19, 0, 19},
        {"Speed", 1000, 0, 1000},         {"Speed", 1001, 380, 0},          {"Speed", -1, 380, 0},
        {"EndLoop", 999, 0, 999},         {"EndLoop", 1000, 380, 0},        {"EndLoop", 65535, 0, -1},
        {"EndFrame", 12, 0, 12},          {"PositionFrame", 3, 0, 3},       {"PositionLoop", 999, 0, 999},
        {"PositionLoop", 1000, 380, 0},   {"PauseAtEnd", 50000, 0, 50000},  {"PauseAtEnd", 50001, 380, 0},
        {"PauseAtEnd", 65536 + 5, 380, 0}, {"PauseAtEnd", -1, 380, 0},      {"PauseAtEnd", 0, 0, 0},
        {"SoundDelay", -3000000, 0, -3000000}, {"SoundDelay", 3000000, 0, 3000000},
        {"SoundDelay", -3000001, 380, 0}, {"SoundDelay", 3000001, 380, 0},
        {"SoundRepeats", 1000, 0, 1000},  {"SoundRepeats", 1001, 380, 0},
        {"BeginFade", 2, 0, 2},           {"BeginFade", 3, 380, 0},         {"EndFade", 1, 0, 1},
        {"EndFade", 3, 380, 0},           {"BeginFadeTime", 249, 380, 0},   {"BeginFadeTime", 250, 0, 250},
        {"BeginFadeTime", 10000, 0, 10000}, {"BeginFadeTime", 10001, 380, 0}, {"EndFadeTime", 249, 380, 0},
        {"EndFadeTime", 10001, 380, 0},   {"FSDelay", 10000, 0, 10000},     {"FSDelay", 10001, 380, 0},
        {"XOrigin", -5, 0, -5},           {"YOrigin", 7, 0, 7},
        {"Handle", 1, 422, 0},            {"Type", 1, 422, 0},              {"FrameCount", 1, 422, 0},
        {"DesignSpeed", 1, 422, 0},       {"AnimWidth", 1, 422, 0},         {"AnimHeight", 1, 422, 0},
        {"AnimWindow", 1, 422, 0},        {"AnimSettings", 0, 422, 0},      {"Help", 0, 422, 0},
        {"NoSuchProperty", 1, 438, 0},    {"Speed", 70000, 380, 0},
    };
    for (const ValueCase& c : cases) {
        QVariant before;
        // The result of this read is ignored because some rows name properties that cannot be
        // read, such as Help. For a refused row, what matters is only that before and after agree.
        control->property(QString::fromLatin1(c.property), before);
        EXPECT_EQ(control->setProperty(QString::fromLatin1(c.property), c.value), c.result) << c.property << " = " << c.value;
        QVariant after;
        control->property(QString::fromLatin1(c.property), after);
        if (c.result == 0) EXPECT_EQ(after.toLongLong(), c.readBack) << c.property << " = " << c.value;
        else EXPECT_EQ(after, before) << c.property << " changed by a refused " << c.value;
    }
}

TEST_F(AnimCtlDesign, BooleansSetTheirModeBits) {
    struct Bit { const char* name; std::uint8_t bit; bool inverted; };
    // Inverted bits mean off when set, so ColorCycling true is stored as 0x04 clear. With the
    // defaults, only LoopFrame puts a bit in the mode: the three inverted properties are true and
    // the other four false, which makes 0x10.
    const Bit bits[] = {{"MemoryLoad", 0x01, false}, {"HideAnimation", 0x02, false}, {"ColorCycling", 0x04, true},
                        {"AllColors", 0x08, false},  {"LoopFrame", 0x10, false},     {"FullScreen", 0x20, false},
                        {"FrameEvents", 0x40, true}, {"StatusEvents", 0x80, true}};
    for (const Bit& b : bits) {
        // True comes first and then false, so both setting and clearing the bit are seen whatever
        // the default was.
        for (bool on : {true, false}) {
            ASSERT_EQ(control->setProperty(QString::fromLatin1(b.name), on), 0) << b.name;
            EXPECT_EQ(control->property(QString::fromLatin1(b.name)).toBool(), on) << b.name;
            // Looks at the stored bit as well as the property, since a property that was inverted
            // both on writing and on reading would look right from outside.
            bool bitSet = (record()->vbparms.mode & b.bit) != 0;
            EXPECT_EQ(bitSet, b.inverted ? !on : on) << b.name;
        }
    }
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    // AutoPlay has its flag in vbflags, apart from the mode bits above. It starts out true, so a
    // clear flag here shows that the set reached it.
    EXPECT_EQ(record()->vbflags & animctl::kFlagAutoPlay, 0);
}

TEST_F(AnimCtlDesign, RightDoubleClickTogglesHideAnimation) {
    // The message is sent, not posted, so the toggle is done when send returns and no settling is
    // needed.
    control->state()->send(CCM_RBUTTONDBLCLK, 0, 0);
    EXPECT_TRUE(control->property(QStringLiteral("HideAnimation")).toBool());
    control->state()->send(CCM_RBUTTONDBLCLK, 0, 0);
    EXPECT_FALSE(control->property(QStringLiteral("HideAnimation")).toBool());
}

TEST_F(AnimCtlDesign, SpeedZeroReadsZeroInDesignMode) {
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("five.flc")), 0);
    EXPECT_EQ(control->property(QStringLiteral("DesignSpeed")).toInt(), 20);
    // A Speed of 0 stands for the animation's own speed. In design mode the stored 0 is shown; at
    // run time the same 0 reads as the design speed, as the loading test checks with 25.
    EXPECT_EQ(control->property(QStringLiteral("Speed")).toInt(), 0);
    // AutoPlay still has its default of true, and its start would be posted, so the event loop
    // must run before a missing start means anything.
    settle(50);
    EXPECT_FALSE(control->property(QStringLiteral("Play")).toBool());   // no AutoPlay in design mode
}

// The player plays sounds, so the sound properties stay writable at run time, with their limits.
TEST_F(AnimCtl, ReadOnlyAtRunTime) {
    // The properties that answered 422 in design mode answer 383 here, while range errors stay 380
    // in both modes.
    const ValueCase cases[] = {
        {"Handle", 1, 383, 0},           {"Type", 1, 383, 0},              {"FrameCount", 1, 383, 0},
        {"DesignSpeed", 1, 383, 0},      {"AnimWidth", 1, 383, 0},         {"AnimSettings", 0, 383, 0},
        {"SoundRepeats", 1000, 0, 1000}, {"SoundRepeats", 1001, 380, 0},   {"SoundDelay", -3000000, 0, -3000000},
        {"SoundDelay", 3000001, 380, 0}, {"FSDelay", 10000, 0, 10000},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(control->setProperty(QString::fromLatin1(c.property), c.value), c.result) << c.property << " = " << c.value;
        if (c.result == 0) EXPECT_EQ(control->property(QString::fromLatin1(c.property)).toLongLong(), c.readBack) << c.property;
    }
    for (const char* text : {"Sound", "Device"}) {
        // The first letter picks the value: a wave file's path for Sound and a device name for
        // Device.
        const QString value = text[0] == 'S' ? file("tune.wav") : QStringLiteral("waveaudio");
        EXPECT_EQ(control->setProperty(QString::fromLatin1(text), value), 0) << text;
        EXPECT_EQ(control->property(QString::fromLatin1(text)).toString(), value) << text;
    }
    // In the property list: Sound, SoundRepeats and SoundDelay; Device never is.
    const auto& props = control->state()->props;
    // The numbers are positions in the control's property table, with Device at 42 between the
    // sound properties, so inserting a property ahead of them means changing them here.
    for (int index : {41, 43, 44}) EXPECT_FALSE(props[index]->flags & CCP_NO_SHOW) << props[index]->name;
    EXPECT_TRUE(props[42]->flags & CCP_NO_SHOW);
}

TEST_F(AnimCtl, SoundPlaysWithTheAnimationThroughTheMediaCommands) {
    auto soundMode = [](int handle) {
        // The control opens its sound under an alias made from the animation's handle, for example
        // aasound1 for handle 1. The player is looked up afresh on each call because closing it
        // removes the alias, and the null result is then reported as closed.
        mci::Player* p = mci::playerOfAlias("aasound" + std::to_string(handle));
        return p ? p->mode() : std::string("closed");
    };
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Sound"), file("tune.wav")), 0);   // kept until an animation loads
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("slow.flc")), 0);
    // Kept in a variable because the alias must still be looked up after unloading, when the
    // property reads 0.
    const int handle = control->property(QStringLiteral("Handle")).toInt();
    ASSERT_NE(handle, 0);
    EXPECT_EQ(soundMode(handle), "stopped");
    ASSERT_EQ(control->setProperty(QStringLiteral("Play"), true), 0);
    // Starting the sound may need the event loop, so this waits for it; the checks after Pause and
    // Play false expect the change before setProperty returns.
    EXPECT_TRUE(settleUntil([&] { return soundMode(handle) == "playing"; }, 2000));
    ASSERT_EQ(control->setProperty(QStringLiteral("Pause"), true), 0);
    EXPECT_EQ(soundMode(handle), "paused");
    ASSERT_EQ(control->setProperty(QStringLiteral("Pause"), false), 0);
    EXPECT_EQ(soundMode(handle), "playing");
    // The wave lasts 3000 ms and the four frames only 800 ms, so a stopped player here comes from
    // ending the play and not from the sound running out.
    ASSERT_EQ(control->setProperty(QStringLiteral("Play"), false), 0);   // the sound ends with the play
    EXPECT_EQ(soundMode(handle), "stopped");

    // Emptying Sound closes the player while the animation stays loaded, so the same handle is
    // used for the next sound.
    ASSERT_EQ(control->setProperty(QStringLiteral("Sound"), QString()), 0);
    EXPECT_EQ(soundMode(handle), "closed");
    ASSERT_EQ(control->setProperty(QStringLiteral("Device"), QStringLiteral("waveaudio")), 0);
    // With an animation loaded, setting Sound opens it at once; the first Sound in this test had
    // to wait for the load.
    ASSERT_EQ(control->setProperty(QStringLiteral("Sound"), file("tune.wav")), 0);
    EXPECT_EQ(soundMode(handle), "stopped");
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), QString()), 0);   // unloading closes it
    EXPECT_EQ(soundMode(handle), "closed");
}

TEST_F(AnimCtl, SoundPopupAsksForAWaveFile) {
    ScriptedPrompter prompter;
    // Set before the popup is asked for, so the answer is ready when the dialog comes up. It puts
    // the chosen path into the request, as a user's choice would.
    prompter.dialogAnswer = [&](forms::CommonDialogRequest& r) {
        r.fileName = file("tune.wav").toStdString();
        return forms::kDialogOk;
    };
    ASSERT_EQ(control->showPropertyPopup(QStringLiteral("Sound")), 0);
    // The popup call can return before the dialog is asked for, hence the wait; the short settle
    // after it lets the chosen name reach the property.
    ASSERT_TRUE(settleUntil([&] { return prompter.dialogs.size() == 1; }));
    settle(20);
    EXPECT_EQ(prompter.dialogs[0].dialogTitle, "Open Sound");
    EXPECT_NE(prompter.dialogs[0].filter.find("*.wav"), std::string::npos) << prompter.dialogs[0].filter;
    EXPECT_EQ(control->property(QStringLiteral("Sound")).toString(), file("tune.wav"));
    EXPECT_EQ(control->property(QStringLiteral("Device")).toString(), QString());   // the extension chooses
}

// One control dragged onto another: DragOver as the pointer enters, moves and leaves, DragDrop
// where it is let go, and none of the dragged control's own mouse events.
TEST_F(AnimCtl, DraggingRaisesDragOverAndDragDropOnTheControlBelow) {
    QWidget form;
    form.resize(300, 100);
    control->setParent(&form);
    control->setGeometry(0, 0, 64, 48);
    // Declared after form, so it is destroyed first and takes itself out of form's children.
    cchost::ControlWidget target(kLibrary, QStringLiteral("VBAnimation"), &form);
    target.setGeometry(100, 20, 64, 48);
    form.show();
    settle(20);
    // Whether dragSource names the dragged control is noted during the event, because it is null
    // again once the drag is over.
    struct Seen {
        QString control, event;
        QVector<qint32> args;
        bool sourceKnown;
    };
    std::vector<Seen> seen;
    // Makes a handler that tags events with the control they came to, so one list shows the order
    // across both controls. Inside this test the name hides the fixture's record().
    auto record = [&](const char* name) {
        return [&, name](const QString& event, const QVector<qint32>& args) {
            seen.push_back({QString::fromLatin1(name), event, args, cchost::ControlWidget::dragSource() == control.get()});
        };
    };
    control->setEventHandler(record("source"));
    target.setEventHandler(record("target"));
    ASSERT_EQ(control->setProperty(QStringLiteral("DragMode"), 1), 0);
    // Events go to the dragged control even when the point lies over the other one, as Qt delivers
    // them to the widget where the button was pressed. The point is given in form coordinates and
    // mapped through the screen, so the global position is right for finding the control below.
    auto mouse = [&](QEvent::Type type, QPoint inForm, Qt::MouseButtons buttons) {
        const QPointF global = form.mapToGlobal(QPointF(inForm));
        QMouseEvent e(type, control->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(control.get(), &e);
    };
    mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {120, 35}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {121, 36}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {125, 40}, Qt::NoButton);
    // Points are relative to the control that gets the event: target sits at (100, 20), so the
    // form's (120, 35) is (20, 15) there. The third number is 0 on entering, 1 on leaving and 2 on
    // moving within. The press itself enters the source, and on the first move the source is left
    // before the target is entered. DragDrop carries just the point: (125, 40) gives (25, 20).
    const std::vector<std::tuple<QString, QString, QVector<qint32>>> expected = {
        {"source", "DragOver", {10, 10, 0}}, {"source", "DragOver", {120, 35, 1}}, {"target", "DragOver", {20, 15, 0}},
        {"target", "DragOver", {21, 16, 2}}, {"target", "DragDrop", {25, 20}},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].control, std::get<0>(expected[i])) << i;
        EXPECT_EQ(seen[i].event, std::get<1>(expected[i])) << i;
        EXPECT_EQ(seen[i].args, std::get<2>(expected[i])) << i;
        EXPECT_TRUE(seen[i].sourceKnown) << i;
    }
    EXPECT_EQ(cchost::ControlWidget::dragSource(), nullptr);

    // DragMode 0: the same press and release are the control's own mouse events.
    seen.clear();
    ASSERT_EQ(control->setProperty(QStringLiteral("DragMode"), 0), 0);
    mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::NoButton);
    // The three events are the press, one between, and the click; only the first and last are
    // checked by name.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].event, QStringLiteral("MouseDown"));
    EXPECT_EQ(seen[2].event, QStringLiteral("Click"));
    // form is destroyed at the end of this test and would delete its children, but control belongs
    // to the fixture's unique_ptr, so it has to leave the form first.
    control->setParent(nullptr);
}

TEST_F(AnimCtl, LoadingReportsTheAnimationAndEmptyUnloads) {
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("other.flc")), 0);
    EXPECT_NE(control->property(QStringLiteral("Handle")).toInt(), 0);
    EXPECT_EQ(control->property(QStringLiteral("Type")).toInt(), 1);
    EXPECT_EQ(control->property(QStringLiteral("AnimWidth")).toInt(), 40);
    EXPECT_EQ(control->property(QStringLiteral("AnimHeight")).toInt(), 24);
    EXPECT_EQ(control->property(QStringLiteral("FrameCount")).toInt(), 8);
    EXPECT_EQ(control->property(QStringLiteral("DesignSpeed")).toInt(), 25);
    EXPECT_EQ(control->property(QStringLiteral("Speed")).toInt(), 25);   // run time: 0 reads the design speed
    EXPECT_EQ(control->property(QStringLiteral("Animation")).toString(), file("other.flc"));
    QString text;
    control->propertyText(QStringLiteral("Animation"), text);
    EXPECT_EQ(text, file("other.flc"));

    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), QString()), 0);
    EXPECT_EQ(control->property(QStringLiteral("Handle")).toInt(), 0);
    EXPECT_EQ(control->property(QStringLiteral("FrameCount")).toInt(), 0);
    EXPECT_EQ(control->property(QStringLiteral("Type")).toInt(), 0);

    struct Kind { const char* file; int type; int frames; int width; QString text; };
    // One file of each type, loaded one over the other without emptying in between. The script
    // adds up its parts: 5 + 8 + 1 = 14 frames, where the picture counts as one, and 40 is the
    // width of its widest part.
    const Kind kinds[] = {{"still.bmp", 2, 1, 2, QStringLiteral("(DIB)")}, {"show.scr", 3, 5 + 8 + 1, 40, QStringLiteral("(Script)")},
                          {"five.flc", 1, 5, 32, QStringLiteral("(FLI/FLC)")}};
    for (const Kind& k : kinds) {
        ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file(k.file)), 0) << k.file;
        EXPECT_EQ(control->property(QStringLiteral("Type")).toInt(), k.type) << k.file;
        EXPECT_EQ(control->property(QStringLiteral("FrameCount")).toInt(), k.frames) << k.file;
        EXPECT_EQ(control->property(QStringLiteral("AnimWidth")).toInt(), k.width) << k.file;
        control->propertyText(QStringLiteral("Type"), text);
        EXPECT_EQ(text, k.text);
    }
    // Unloads first, so that the Handle of 0 checked after the two refused loads cannot be
    // confused with an animation kept from before.
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), QString()), 0);

    // Unreadable contents and a file that does not exist give the same code, 321, and neither
    // leaves an animation loaded.
    EXPECT_EQ(control->setProperty(QStringLiteral("Animation"), file("bad.flc")), 321);
    EXPECT_EQ(control->setProperty(QStringLiteral("Animation"), file("missing.flc")), 321);
    EXPECT_EQ(control->property(QStringLiteral("Handle")).toInt(), 0);
}

TEST_F(AnimCtl, AutoPlayStartsAfterTheSetAndAnimStopComesOncePerPlay) {
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("slow.flc")), 0);
    EXPECT_FALSE(control->property(QStringLiteral("Play")).toBool());   // posted, not during the set
    // Enough for the posted start, and well within the 200 ms of the first frame.
    settle(10);
    EXPECT_TRUE(control->property(QStringLiteral("Play")).toBool());
    ASSERT_TRUE(waitWhilePlaying());
    EXPECT_EQ(count("AnimStop"), 1);
    // One event for each of the four frames: the closing frame that solidAnimation adds raises
    // none, and EndLoop 0 means a single pass.
    EXPECT_EQ(count("AnimFrame"), 4);

    // A second stop notice for the same play raises nothing; a new Play re-arms AnimStop.
    control->state()->send(cchost::hostServices()->registerWindowMessage("AAPLAY Stop"), 0, 0);
    EXPECT_EQ(count("AnimStop"), 1);
    // EndLoop and the other settings are kept, so this is a second full pass over the same loaded
    // animation.
    ASSERT_EQ(control->setProperty(QStringLiteral("Play"), true), 0);
    ASSERT_TRUE(waitWhilePlaying());
    EXPECT_EQ(count("AnimStop"), 2);
}

TEST_F(AnimCtl, FrameEventsOffAndStoppingByPlayFalse) {
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("FrameEvents"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("slow.flc")), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("EndLoop"), 65535), 0);   // until stopped
    ASSERT_EQ(control->setProperty(QStringLiteral("Play"), true), 0);
    // Frames last 200 ms, so by now the play is past a frame change and an AnimFrame would have
    // been raised if FrameEvents were still on. The play cannot have ended by itself either, as
    // EndLoop is set to run on.
    settle(300);
    EXPECT_TRUE(control->property(QStringLiteral("Play")).toBool());
    ASSERT_EQ(control->setProperty(QStringLiteral("Pause"), true), 0);
    EXPECT_TRUE(control->property(QStringLiteral("Pause")).toBool());
    ASSERT_EQ(control->setProperty(QStringLiteral("Pause"), false), 0);
    EXPECT_TRUE(control->property(QStringLiteral("Play")).toBool());
    ASSERT_EQ(control->setProperty(QStringLiteral("Play"), false), 0);
    // Lets the stop notice arrive, so that stopping by hand can be seen to raise AnimStop exactly
    // once, just as running to the end does.
    settle(20);
    EXPECT_FALSE(control->property(QStringLiteral("Play")).toBool());
    EXPECT_EQ(count("AnimFrame"), 0);
    EXPECT_EQ(count("AnimStop"), 1);
}

TEST_F(AnimCtl, LoadingWhilePlayingReloadsInPlaceAndKeepsPlaying) {
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("slow.flc")), 0);
    // AutoPlay is left on here, so this runs the posted start before the second load.
    settle(50);
    ASSERT_TRUE(control->property(QStringLiteral("Play")).toBool());
    int handle = control->property(QStringLiteral("Handle")).toInt();
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("other.flc")), 0);
    // The same handle shows that the new file went into the existing animation and that no unload
    // and fresh load took place; a sound alias made from the handle would stay good too.
    EXPECT_EQ(control->property(QStringLiteral("Handle")).toInt(), handle);
    EXPECT_EQ(control->property(QStringLiteral("FrameCount")).toInt(), 8);
    EXPECT_TRUE(control->property(QStringLiteral("Play")).toBool());
    ASSERT_TRUE(waitWhilePlaying());
}

TEST_F(AnimCtl, PlaysAsTheMainProgramDrivesItAndShowsTheFrames) {
    // As the Animation button does: properties, then Play, poll Play, then move away and empty.
    ASSERT_EQ(control->setProperty(QStringLiteral("FullScreen"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("HideAnimation"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("five.flc")), 0);
    // Loops and frames count from 0, so EndLoop 1 with EndFrame 4 plays frames 0 to 4 twice, 10
    // frames in all. Speed 30 takes the place of the file's own 20 ms.
    ASSERT_EQ(control->setProperty(QStringLiteral("EndLoop"), 1), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Speed"), 30), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("EndFrame"), 4), 0);
    // The size of the picture, so the pixel read below lies inside it.
    ASSERT_EQ(control->setProperty(QStringLiteral("Width"), 32), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Height"), 20), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Visible"), true), 0);
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(control->setProperty(QStringLiteral("Play"), true), 0);
    // Half way through the second frame at 30 ms each, as far from a frame change as possible; the
    // test still accepts whichever frame it finds.
    settle(45);
    // The picture and the frame the control is at, read together: frame f is palette entry f + 1.
    QImage shown = control->grab().toImage();
    // No events are run between the grab and this read, so a frame timer cannot advance the
    // position in between and make the two disagree.
    const int f = control->property(QStringLiteral("PositionFrame")).toInt();
    ASSERT_TRUE(waitWhilePlaying());
    // Ten frames of 30 ms make 300 ms; one frame's time is allowed off, so at least 270 ms must
    // pass.
    EXPECT_GE(t.elapsed(), 10 * 30 - 30);   // two loops of five frames at 30 ms
    EXPECT_EQ(count("AnimFrame"), 10);
    ASSERT_TRUE(f >= 0 && f <= 4) << f;
    // For frame 1 the palette entry is 2, which gives red 6, green 253 and blue 14.
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(3 * (f + 1), 255 - (f + 1), 7 * (f + 1)))
        << "frame " << f << ": " << shown.pixelColor(5, 5).name().toStdString();
    ASSERT_EQ(control->setProperty(QStringLiteral("Left"), -800), 0);
    EXPECT_EQ(control->x(), -800);
    ASSERT_EQ(control->setProperty(QStringLiteral("Visible"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), QString()), 0);
    EXPECT_EQ(control->property(QStringLiteral("Handle")).toInt(), 0);
}

TEST_F(AnimCtl, OriginPlacesThePictureAndHideAnimationClearsIt) {
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("five.flc")), 0);
    // The picture is 32 wide, so with this origin it covers x from 20 to 51 of the 64 wide
    // control: x = 10 falls on the background and x = 25 on the picture.
    ASSERT_EQ(control->setProperty(QStringLiteral("XOrigin"), 20), 0);
    settle(20);
    QImage shown = control->grab().toImage();
    QColor frame0(3, 254, 7);   // palette entry 1
    EXPECT_NE(shown.pixelColor(10, 5), frame0);
    EXPECT_EQ(shown.pixelColor(25, 5), frame0);
    // The animation is loaded but not playing, the state in which HideAnimation takes the picture
    // away. Clearing it brings frame 0 back without a new load.
    ASSERT_EQ(control->setProperty(QStringLiteral("HideAnimation"), true), 0);
    settle(20);
    EXPECT_NE(control->grab().toImage().pixelColor(25, 5), frame0);
    ASSERT_EQ(control->setProperty(QStringLiteral("HideAnimation"), false), 0);
    settle(20);
    EXPECT_EQ(control->grab().toImage().pixelColor(25, 5), frame0);
}

TEST_F(AnimCtl, HideAnimationShowsThePlayAndRemovesTheLastFrame) {
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("HideAnimation"), true), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("slow.flc")), 0);
    auto pictureShown = [this] {   // a frame's colour (i * 3, 255 - i, i * 7), i = 1..4
        QColor c = control->grab().toImage().pixelColor(5, 5);
        // Turns the palette formula round: 255 - green is the entry i and red must be 3 * i. For
        // (6, 253, 14), 255 - 253 = 2 and 2 * 3 = 6, so it is a frame. Tying red to green keeps a
        // plain background from passing as a picture.
        return c.green() >= 251 && c.green() <= 254 && c.red() == 3 * (255 - c.green());
    };
    settle(20);
    EXPECT_FALSE(pictureShown());
    ASSERT_EQ(control->setProperty(QStringLiteral("Play"), true), 0);
    // Falls within the first 200 ms frame, so the play is certain to be going on if it started.
    settle(100);
    EXPECT_TRUE(pictureShown());
    ASSERT_TRUE(waitWhilePlaying());
    EXPECT_FALSE(pictureShown());
}

TEST_F(AnimCtl, FullScreenShowsAScreenWideWindowWhilePlaying) {
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("FullScreen"), true), 0);
    // The default is 1500; with 0 the window can be looked for after only 50 ms, inside the 800 ms
    // that the play takes.
    ASSERT_EQ(control->setProperty(QStringLiteral("FSDelay"), 0), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("slow.flc")), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Play"), true), 0);
    settle(50);
    auto fullScreenShown = [] {
        // The full-screen window is the control's own and the test holds no pointer to it, so the
        // application's windows are searched. Hidden ones are in that list as well, hence the
        // check for visibility.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isFullScreen()) return true;
        return false;
    };
    EXPECT_TRUE(fullScreenShown());
    ASSERT_TRUE(waitWhilePlaying());
    EXPECT_FALSE(fullScreenShown());
}

TEST_F(AnimCtl, AnimationPopupTakesTheChosenFileAndClearsSpeed) {
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("five.flc")), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Speed"), 100), 0);
    // Without a dialogAnswer the prompter notes the request and cancels it, which the first popup
    // relies on.
    ScriptedPrompter prompter;
    // Cancelled: nothing changes.
    ASSERT_EQ(control->showPropertyPopup(QStringLiteral("Animation")), 0);
    ASSERT_TRUE(settleUntil([&] { return prompter.dialogs.size() == 1; }));
    // Refers to an entry in the prompter's list and is used only before the second popup adds
    // another.
    const forms::CommonDialogRequest& asked = prompter.dialogs[0];
    EXPECT_EQ(asked.action, forms::DialogAction::Open);
    EXPECT_EQ(asked.dialogTitle, "Open Animation");
    EXPECT_EQ(asked.fileName, file("five.flc").toStdString()) << "the current file is proposed";
    EXPECT_NE(asked.filter.find("*.flc"), std::string::npos) << asked.filter;
    EXPECT_EQ(control->property(QStringLiteral("Animation")).toString(), file("five.flc"));
    EXPECT_EQ(record()->vbparms.speed, 100);

    const QString chosen = file("other.flc");
    prompter.dialogAnswer = [&](forms::CommonDialogRequest& r) {
        r.fileName = chosen.toStdString();
        return forms::kDialogOk;
    };
    ASSERT_EQ(control->showPropertyPopup(QStringLiteral("Animation")), 0);
    ASSERT_TRUE(settleUntil([&] { return prompter.dialogs.size() == 2; }));
    settle(20);
    EXPECT_EQ(control->property(QStringLiteral("Animation")).toString(), chosen);
    // Read from the record because the Speed property would hide the reset: at run time a stored 0
    // reads as the design speed, which is 25 for other.flc.
    EXPECT_EQ(record()->vbparms.speed, 0);
    // Speed has no popup of its own, and asking for one is refused with 422.
    EXPECT_EQ(control->showPropertyPopup(QStringLiteral("Speed")), 422);
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(AnimCtl, SettingsPopupCopiesTheDialogBackIntoProperties) {
    ASSERT_EQ(control->setProperty(QStringLiteral("AutoPlay"), false), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Animation"), file("five.flc")), 0);
    // Arranged before the popup opens, since a modal dialog runs its own event loop and the test
    // could not answer it from outside. The result is kept in settings so that answered can be
    // polled.
    auto settings = testsupport::answerNextModal<QDialog>([](QDialog& d) {
        ASSERT_EQ(d.objectName(), "AnimSettings");
        auto* speed = d.findChild<QSpinBox*>(QStringLiteral("Speed"));
        auto* endLoop = d.findChild<QSpinBox*>(QStringLiteral("EndLoop"));
        auto* pauseAtEnd = d.findChild<QSpinBox*>(QStringLiteral("PauseAtEnd"));
        auto* fullScreen = d.findChild<QCheckBox*>(QStringLiteral("FullScreen"));
        // findChild gives null for a name that does not exist, so this stops before the pointers
        // are used if a field of the dialog is renamed.
        ASSERT_TRUE(speed && endLoop && pauseAtEnd && fullScreen);
        // All the values lie within the limits of their properties and differ from the defaults,
        // so reading them back shows that the dialog's fields were copied.
        speed->setValue(120);
        endLoop->setValue(3);
        pauseAtEnd->setValue(700);
        fullScreen->setChecked(true);
        d.accept();
    });
    ASSERT_EQ(control->showPropertyPopup(QStringLiteral("AnimSettings")), 0);
    ASSERT_TRUE(settleUntil([&] { return settings.answered(); }));
    settle(20);
    EXPECT_EQ(control->property(QStringLiteral("Speed")).toInt(), 120);
    EXPECT_EQ(control->property(QStringLiteral("EndLoop")).toInt(), 3);
    EXPECT_EQ(control->property(QStringLiteral("PauseAtEnd")).toInt(), 700);
    EXPECT_TRUE(control->property(QStringLiteral("FullScreen")).toBool());
}

}  // namespace

// The platform is set only when the variable is empty, so a value given from outside wins. It has
// to be set before QApplication is constructed, as that is when Qt picks its platform plugin.
int main(int argc, char** argv) {
    // Listing the tests at build time runs without the offscreen setting ctest gives.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The control's sounds go through the media command interpreter, silently here.
    mci::installMediaInterpreter();
    // Chosen before the tests run, so sounds still open, play, pause and stop as the sound test
    // checks, but nothing is heard.
    mci::setAudioMode(mci::AudioMode::Silent);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
