// The control host with a small test control library: loading and refusing libraries, the
// creation messages, properties kept by the host or the control, standard properties and
// window messages, events, posted messages, pictures, and one initialisation per library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <cstdlib>

#include "platform/cchost/controlwidget.h"
#include "platform/cchost/host_internal.h"

namespace {

const QString kPath = QStringLiteral(TESTCTL_PATH);

template <class T>
T entry(const char* name) {
    void* h = dlopen(TESTCTL_PATH, RTLD_NOW | RTLD_NOLOAD);
    return h ? reinterpret_cast<T>(dlsym(h, name)) : nullptr;
}
std::string logText() { return entry<const char* (*)()>("TESTCTL_LOG")(); }
void clearLog() { entry<void (*)()>("TESTCTL_CLEAR")(); }
int count(int which) { return entry<int (*)(int)>("TESTCTL_COUNT")(which); }

void settle(int ms = 10) {
    QElapsedTimer t;
    t.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 5);
    while (t.elapsed() < ms);
}

TEST(ControlHost, LibrariesThatCannotServeAreRefusedWithAReason) {
    struct Refusal {
        QString path, model;
        const char* env;
        const char* expect;
    };
    const Refusal cases[] = {
        {QStringLiteral("/no/such/libctl.so"), QStringLiteral("TestControl"), nullptr, "cannot load"},
        {QStringLiteral("libm.so.6"), QStringLiteral("TestControl"), nullptr, "not a control library"},
        {kPath, QStringLiteral("NoSuchModel"), nullptr, "no control model"},
        {kPath, QStringLiteral("TestControl"), "TESTCTL_REFUSE", "refused to start"},
    };
    for (const Refusal& r : cases) {
        if (r.env) setenv(r.env, "1", 1);
        cchost::ControlWidget w(r.path, r.model);
        if (r.env) unsetenv(r.env);
        EXPECT_FALSE(w.isValid()) << r.expect;
        EXPECT_NE(w.errorText().toStdString().find(r.expect), std::string::npos) << w.errorText().toStdString();
        QVariant v;
        EXPECT_EQ(w.setProperty(QStringLiteral("Stored"), 1), cchost::kHostNoSuchProperty);
    }
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        cchost::setDesignMode(false);
        parent = std::make_unique<QWidget>();
        parent->setObjectName(QStringLiteral("frmMain"));
        parent->resize(200, 150);
        control = new cchost::ControlWidget(kPath, QStringLiteral("Tester"), parent.get());
        ASSERT_TRUE(control->isValid()) << control->errorText().toStdString();
        control->setEventHandler([this](const QString& n, const QVector<qint32>& a) { events.push_back({n, a}); });
        parent->show();
        settle();
    }
    void TearDown() override { parent.reset(); cchost::setDesignMode(false); }
    std::unique_ptr<QWidget> parent;
    cchost::ControlWidget* control = nullptr;
    std::vector<std::pair<QString, QVector<qint32>>> events;
};

TEST_F(HostTest, CreationSendsCreateCreatedAndLoadedOnce) {
    std::string log = logText();
    auto created = log.rfind("create;created;");
    ASSERT_NE(created, std::string::npos) << log;
    EXPECT_NE(log.find("loaded;", created), std::string::npos) << log;
    clearLog();
    control->formLoaded();
    EXPECT_EQ(logText().find("loaded"), std::string::npos);
}

TEST_F(HostTest, PropertiesKeptByTheHostOrTheControl) {
    struct Case {
        const char* name;
        QVariant value;
        int result;
        QVariant readBack;
    };
    const Case cases[] = {
        {"Stored", 1234, 0, 1234},             {"stored", -5, 0, -5},          {"Stored", 70000, 380, -5},
        {"Stored", QStringLiteral("x"), 380, -5}, {"ViaMessage", 99999, 0, 99999}, {"ViaMessage", -1, 380, 99999},
        {"Flag", true, 0, true},               {"Flag", 0, 0, false},          {"Caption", QStringLiteral("héllo"), 0, QStringLiteral("héllo")},
        {"Caption", QString(), 0, QString()},  {"Picture", 1, 383, -5},        {"Name", QStringLiteral("x"), 383, QStringLiteral("Tester")},
        {"Parent", QStringLiteral("x"), 422, QStringLiteral("frmMain")},      {"Tag", QStringLiteral("t1"), 0, QStringLiteral("t1")},
        {"Nothing", 1, 438, QVariant()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(control->setProperty(QString::fromLatin1(c.name), c.value), c.result) << c.name;
        QVariant v;
        control->property(QString::fromLatin1(c.name), v);
        EXPECT_EQ(v, c.readBack) << c.name << " reads " << v.toString().toStdString();
    }
    // A boolean reaches the control as the host's true (all bits set).
    control->setProperty(QStringLiteral("Flag"), true);
    auto lastBool = entry<std::int32_t (*)(void*)>("TESTCTL_LASTBOOL");
    EXPECT_EQ(lastBool(control->state()->data.data()), -1);
    cchost::setDesignMode(true);
    EXPECT_EQ(control->setProperty(QStringLiteral("Name"), QStringLiteral("Animate")), 0);
    EXPECT_EQ(control->objectName(), QStringLiteral("Animate"));
}

TEST_F(HostTest, DesignTimeChecksAndTheFormFileProperties) {
    EXPECT_EQ(control->setProperty(QStringLiteral("Stored"), 13), 0);   // run time: no check
    cchost::setDesignMode(true);
    EXPECT_EQ(control->setProperty(QStringLiteral("Stored"), 12), 0);
    EXPECT_EQ(control->setProperty(QStringLiteral("Stored"), 13), 380);
    EXPECT_EQ(control->property(QStringLiteral("Stored")).toInt(), 12);
    control->setProperty(QStringLiteral("Caption"), QStringLiteral("kept"));
    QVariantMap saved = control->saveProperties();
    EXPECT_EQ(saved.keys(), (QStringList{QStringLiteral("Caption"), QStringLiteral("Stored")}));
    EXPECT_EQ(saved.value(QStringLiteral("Stored")).toInt(), 12);

    cchost::ControlWidget restored(kPath, QStringLiteral("TestControl"));
    EXPECT_EQ(restored.loadProperties(saved), 0);
    EXPECT_EQ(restored.property(QStringLiteral("Caption")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(restored.loadProperties({{QStringLiteral("Stored"), 13}}), 380);
}

TEST_F(HostTest, StandardPropertiesMoveTheWidgetAndSendWindowMessages) {
    clearLog();
    ASSERT_EQ(control->setProperty(QStringLiteral("Left"), 30), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Top"), 40), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Width"), 50), 0);
    ASSERT_EQ(control->setProperty(QStringLiteral("Height"), 60), 0);
    EXPECT_EQ(control->geometry(), QRect(30, 40, 50, 60));
    EXPECT_EQ(control->property(QStringLiteral("Left")).toInt(), 30);
    EXPECT_EQ(control->property(QStringLiteral("Height")).toInt(), 60);
    settle();
    std::string log = logText();
    EXPECT_NE(log.find("move;"), std::string::npos) << log;
    EXPECT_NE(log.find("size;"), std::string::npos) << log;
    control->repaint();
    log = logText();
    auto erase = log.rfind("erase;");
    ASSERT_NE(erase, std::string::npos) << log;
    EXPECT_EQ(log.find("paint;", erase), erase + 6) << log;   // background first, then paint
    ASSERT_EQ(control->setProperty(QStringLiteral("Visible"), false), 0);
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(control->property(QStringLiteral("Visible")).toBool());
}

TEST_F(HostTest, EventsArriveByNameAndPostedMessagesAfterTheCall) {
    clearLog();
    ASSERT_EQ(control->setProperty(QStringLiteral("ViaMessage"), 7), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, QStringLiteral("Ping"));
    EXPECT_EQ(events[0].second, QVector<qint32>{7});
    EXPECT_EQ(logText().find("posted"), std::string::npos);   // posted: not during the set
    settle();
    EXPECT_NE(logText().find("posted 7;"), std::string::npos);

    QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QApplication::sendEvent(control, &release);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1].first, QStringLiteral("MouseDown"));
    EXPECT_EQ(events[1].second, (QVector<qint32>{1, 0, 5, 5}));
    EXPECT_EQ(events[2].first, QStringLiteral("Click"));
}

TEST_F(HostTest, MessagesPostedToADestroyedControlAreDropped) {
    clearLog();
    ASSERT_EQ(control->setProperty(QStringLiteral("ViaMessage"), 11), 0);
    delete control;
    control = nullptr;
    settle();
    std::string log = logText();
    EXPECT_NE(log.find("destroy;"), std::string::npos);
    EXPECT_EQ(log.find("posted"), std::string::npos) << log;
}

TEST_F(HostTest, PresentedPicturesAreShownAtTheirOrigin) {
    control->setGeometry(0, 0, 40, 20);
    ASSERT_EQ(control->setProperty(QStringLiteral("Picture"), 0), 383);
    cchost::setDesignMode(true);
    ASSERT_EQ(control->setProperty(QStringLiteral("Picture"), 6), 0);   // presents a 4 x 2 picture at x 6
    QImage shown = control->grab().toImage();
    EXPECT_EQ(shown.pixelColor(7, 1), QColor(250, 10, 20));
    EXPECT_NE(shown.pixelColor(2, 1), QColor(250, 10, 20));
    EXPECT_NE(shown.pixelColor(7, 5), QColor(250, 10, 20));
}

TEST(ControlHostLibrary, OneInitialisationWhileControlsLiveAndTerminationAfterTheLast) {
    int inits, terms;
    {
        cchost::ControlWidget a(kPath, QStringLiteral("TestControl"));
        ASSERT_TRUE(a.isValid());
        inits = count(0);
        terms = count(1);
        cchost::ControlWidget b(kPath, QStringLiteral("TestControl"));
        EXPECT_EQ(count(0), inits);
    }
    EXPECT_EQ(count(1), terms + 1);
    cchost::ControlWidget c(kPath, QStringLiteral("TestControl"));
    EXPECT_EQ(count(0), inits + 1);
}

}  // namespace

int main(int argc, char** argv) {
    // Listing the tests at build time runs without the offscreen setting ctest gives.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
