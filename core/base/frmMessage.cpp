// The progress message window: placement by the screen's size, caption and label text, and the focus
// handed straight back to the canvas whenever the window would take it.
#include "core/base/frmMessage.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/base/globals.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"

namespace {
// Keeps at most one progress window, held in this pointer, which is null while none is loaded.
// ShowMessageWindow creates it on first use and afterwards only moves it and changes its texts. It
// can go away through HideMessageWindow, by being closed or along with its owner, and each way
// leaves the pointer null. Focus or activation that still reaches the window is passed to the
// canvas.
frmMessage* gMessage = nullptr;
}

frmMessage::frmMessage(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowDoesNotAcceptFocus) {
    setObjectName("frmMessage");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    Label = new QLabel(this);
    Label->setObjectName("Label");
    Label->setAlignment(Qt::AlignCenter);
    Label->setMinimumWidth(260);
    layout->addWidget(Label);
    setFixedSize(300, 70);
}

// The canvas's window is activated first, since a widget gets the keyboard only inside the active
// window.
void frmMessage::giveFocusBack() {
    if (!gCanvas) return;
    gCanvas->window()->activateWindow();
    gCanvas->setFocus(Qt::OtherFocusReason);
}

void frmMessage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    giveFocusBack();
}

// Activation of the window is a separate event from focus on the widget, so focusInEvent alone
// would not catch it.
bool frmMessage::event(QEvent* event) {
    bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) giveFocusBack();
    return handled;
}

void ShowMessageWindow(const std::string& caption, const std::string& text) {
    if (!gMessage) {
        QWidget* owner = gCanvas ? gCanvas->window() : nullptr;
        gMessage = new frmMessage(owner);
        // Closed by the window manager: unloaded like HideMessageWindow.
        gMessage->setAttribute(Qt::WA_DeleteOnClose);
        // The handler compares with the window it was made for, so a late destruction cannot clear
        // the pointer to a newer window.
        QObject::connect(gMessage, &QObject::destroyed, [m = gMessage] {
            if (gMessage == m) gMessage = nullptr;
        });
    }
    // On a 640 x 480 screen the 300 x 70 window gets left (640 - 300) / 2 = 170 and top 204 - 35 =
    // 169, a little above the middle.
    const int left = (gScreenWidthPx - gMessage->width()) / 2;
    const int top = int(0.85 * gScreenHeightPx / 2) - gMessage->height() / 2;
    QPoint origin(0, 0);
    if (gCanvas) origin = gCanvas->mapToGlobal(QPoint(0, 0));  // screen positions of the virtual display
    gMessage->move(origin.x() + left, origin.y() + top);
    gMessage->setWindowTitle(QString::fromStdString(caption));
    gMessage->Label->setText(QString::fromStdString(text));
    gMessage->show();
    // Paints at once, because the long work that follows may not return to the event loop for some
    // time.
    gMessage->repaint();
}

void HideMessageWindow() {
    if (!gMessage) return;
    frmMessage* m = gMessage;
    // Cleared before the delete, so nothing that runs during destruction finds a half-destroyed
    // window here.
    gMessage = nullptr;
    delete m;
}

frmMessage* MessageWindow() { return gMessage; }
