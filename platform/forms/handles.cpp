// Window handles as a table of guarded widget pointers, and client-to-screen mapping through the graphics
// view that embeds a widget.
#include "platform/forms/handles.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QWidget>
#include <map>

namespace forms {
namespace {

struct HandleTable {
    std::map<std::int64_t, QPointer<QWidget>> widgets;
    std::map<const QWidget*, std::int64_t> handles;
    std::int64_t next = 0x100;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

}  // namespace

std::int64_t windowHandle(QWidget* widget) {
    if (!widget) return 0;
    HandleTable& t = table();
    auto it = t.handles.find(widget);
    // A handle whose widget died may have been given to a new widget at the same address.
    if (it != t.handles.end() && t.widgets[it->second] == widget) return it->second;
    const std::int64_t h = t.next++;
    t.widgets[h] = widget;
    t.handles[widget] = h;
    return h;
}

QWidget* widgetOfHandle(std::int64_t handle) {
    HandleTable& t = table();
    auto it = t.widgets.find(handle);
    return it == t.widgets.end() ? nullptr : it->second.data();
}

QPoint clientToScreen(QWidget* widget, QPoint point, double* scale) {
    if (scale) *scale = 1.0;
    if (!widget) return point;
    // Up to the widget that a graphics proxy embeds, if any.
    QPoint inTop = point;
    QWidget* top = widget;
    while (top && !top->graphicsProxyWidget() && top->parentWidget() && !top->isWindow()) {
        inTop = top->mapToParent(inTop);
        top = top->parentWidget();
    }
    QGraphicsProxyWidget* proxy = top ? top->graphicsProxyWidget() : nullptr;
    if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty()) return widget->mapToGlobal(point);
    QGraphicsView* view = proxy->scene()->views().first();
    const QPointF inScene = proxy->mapToScene(QPointF(inTop));
    const QPoint inViewport = view->mapFromScene(inScene);
    if (scale) *scale = view->transform().m11();
    return view->viewport()->mapToGlobal(inViewport);
}

}  // namespace forms
