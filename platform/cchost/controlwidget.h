// The custom-control host as forms use it: a QWidget that loads a control library by path,
// creates one control of a named model, and offers its properties by name and its events
// as a signal. Design or run mode is one setting of the host for all controls.
//
//   auto* Animate = new cchost::ControlWidget(binDir + "/libanimctl.so", "VBAnimation", this);
//   Animate->setObjectName("Animate");
//   if (int err = Animate->setProperty("Animation", file)) ...   // 321: not a playable file
//   Animate->setProperty("Play", true);
//   while (Animate->property("Play").toBool()) QCoreApplication::processEvents();
#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>

namespace cchost {

// Host error numbers of property access.
enum HostError : int {
    kHostOk = 0,
    kHostInvalidValue = 380,
    kHostCannotSet = 422,          // not settable, or not readable that way
    kHostReadOnlyAtRunTime = 383,
    kHostNoSuchProperty = 438,
};

// Design mode (true) or run time (false, the default). Controls read it when they ask.
void setDesignMode(bool design);
bool designMode();

// Where help requests of controls go (file and command); none: they are dropped.
void setHelpHandler(std::function<int(const QString& file, int command)> handler);

struct ControlState;

class ControlWidget : public QWidget {
    Q_OBJECT
public:
    // Loads the library (once per path) and creates a control of the model, found by class
    // name or default control name. isValid() tells whether that worked.
    ControlWidget(const QString& libraryPath, const QString& modelName, QWidget* parent = nullptr);
    ~ControlWidget() override;

    bool isValid() const;
    QString errorText() const;

    // Sets a property as code does: 0, or a host error number (380, 422, 383, 438, or the
    // control's own). Text properties take a string, booleans anything QVariant turns to bool.
    int setProperty(const QString& name, const QVariant& value);
    // Reads a property: 0 and the value, or a host error number.
    int property(const QString& name, QVariant& value) const;
    QVariant property(const QString& name) const;   // invalid on error

    // Property-list text (what a property browser shows) and the popup of a property.
    int propertyText(const QString& name, QString& text) const;
    int showPropertyPopup(const QString& name);

    // The form has finished loading the control: sends the loaded message once. Also sent by
    // itself from the event loop right after construction.
    void formLoaded();

    // The properties a form file keeps (those the control marks saved), and their restoring.
    QVariantMap saveProperties() const;
    int loadProperties(const QVariantMap& values);   // 0, or the first error met

    QStringList propertyNames() const;
    void setEventHandler(std::function<void(const QString& event, const QVector<qint32>& args)> handler);

    // Drag and drop of controls: with DragMode 1 (automatic) a press of the left button on a
    // control drags it instead of raising its mouse events. The control under the pointer raises
    // DragOver (x, y in its own pixels, and the state: 0 entered, 1 left, 2 moved over) as the
    // pointer moves, and DragDrop (x, y) where the button is let go. While those events run,
    // dragSource() is the dragged control (else nullptr).
    static ControlWidget* dragSource();

    ControlState* state() const { return state_.get(); }

signals:
    void controlEvent(const QString& event, const QVector<qint32>& args);

protected:
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend struct ControlState;
    void fireStandard(int code, const QVector<qint32>& args);
    void dragTo(const QPointF& global, bool drop);
    std::unique_ptr<ControlState> state_;
    bool dragging_ = false;
    QPointer<ControlWidget> dragTarget_;
};

}  // namespace cchost
