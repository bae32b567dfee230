// Window handles of the forms run time: every control that a caller names to another piece by number
// (a media device's display window) gets a small positive handle here, valid while the widget lives.
#pragma once

#include <QPoint>
#include <cstdint>

class QWidget;

namespace forms {

// The handle of a widget (given on first use, the same ever after); 0 for nullptr.
std::int64_t windowHandle(QWidget* widget);
// The live widget of a handle; nullptr when the handle is unknown or its widget has gone.
QWidget* widgetOfHandle(std::int64_t handle);

// A point of the widget's client area in screen coordinates, also for a widget shown through a graphics
// view (the presentation window shows its canvas scaled): there the point goes through the view's
// transform. scale receives the view's scale (1 elsewhere) when given.
QPoint clientToScreen(QWidget* widget, QPoint point, double* scale = nullptr);

}  // namespace forms
