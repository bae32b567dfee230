// The animation control `Animate` of the canvas forms: one instance on each form that owns a canvas,
// a child of that canvas, so that animations play in a window of the canvas. Properties are set and
// read by name through the control host.
#pragma once

#include <QString>
#include <QVariant>
#include <string>

class QWidget;
namespace cchost {
class ControlWidget;
}

// The control library in the program directory.
std::string AnimationControlLibrary();

// Creates the form's `Animate` on its canvas, hidden. A library that does not load is logged to the
// error log and gives nullptr: the form then has no animation control, and its callers check.
cchost::ControlWidget* CreateAnimateControl(QWidget* canvas);

// The `Animate` of the form whose canvas is current (gCanvas): the main window's or the presentation
// window's; nullptr when that form has none.
cchost::ControlWidget* CanvasAnimate();

// Property access of the canvas's `Animate` by name: 0, or the host's or the control's error number
// (438 when there is no control).
int SetAnimateProperty(const QString& name, const QVariant& value);
int GetAnimateProperty(const QString& name, QVariant& value);
