// Inside the control host: loaded libraries, host windows and the per-control state that
// the services of the host interface and the widget share. Not for forms.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cchost/ccapi.h"
#include "platform/cchost/controlwidget.h"

class QPainter;

namespace cchost {

struct Library {
    std::string path;
    void* handle = nullptr;
    CCInitEntry init = nullptr;
    CCTermEntry term = nullptr;
    std::vector<const CCModel*> models;
    int users = 0;
};

// Loads (or finds) a library and initialises it when it gains its first user.
Library* acquireLibrary(const std::string& path, std::string& error);
void releaseLibrary(Library* library);
const CCHost* hostServices();

// Windows of the host that messages can be posted to.
void windowCreated(HWND wnd);
void windowDestroyed(HWND wnd);
bool windowAlive(HWND wnd);

struct PaintContext {
    QPainter* painter;
    QRect clip;
    QWidget* widget;
};

class FullScreenView;

struct ControlState {
    ControlWidget* widget = nullptr;
    Library* library = nullptr;
    const CCModel* model = nullptr;
    std::vector<const CCPropInfo*> props;
    std::vector<const CCEventInfo*> events;
    std::vector<std::uint8_t> data;
    std::string error;
    bool loadedSent = false;
    bool alive = false;

    // Standard properties the widget does not hold itself.
    std::int32_t backColor = 0x00FFFFFF, foreColor = 0, dragMode = 0, dragIcon = 0, borderStyle = 0;
    QString tag;
    bool visibleFlag = true;

    // The last picture presented, and where it goes.
    QImage picture;
    CCFrame placement{};
    bool painting = false;
    std::unique_ptr<FullScreenView> fullScreen;
    std::function<void(const QString&, const QVector<qint32>&)> handler;

    LPARAM send(std::uint16_t msg, std::uint16_t wp, LPARAM lp);
    int findProperty(const QString& name) const;
    int setProp(int index, LPARAM value);     // what code and the control's own sets go through
    int getProp(int index, QVariant& out);
    void applyStandard(int index, LPARAM value);
    void fire(int eventIndex, const QVector<qint32>& args);
    void present(const CCFrame& frame);
    void clearPicture();
    void setFullScreen(bool on);

    CCControlTag* ctl = nullptr;
    CCWindowTag* wnd = nullptr;
};

}  // namespace cchost

struct CCControlTag {
    cchost::ControlState* state;
};

struct CCWindowTag {
    cchost::ControlState* control = nullptr;   // a control's own window
    CCPopupProc popup = nullptr;               // or a popup
    std::vector<std::uint8_t> extra;
    void* module = nullptr;
};
