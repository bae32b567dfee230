// The canvas forms' animation control: created from the control library beside the program, found
// again through the current canvas, and reached by property name.
#include "present/show/animate.h"

#include <QWidget>

#include "common/errorlog.h"
#include "core/base/globals.h"
#include "platform/cchost/controlwidget.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"

namespace {
constexpr const char* kLibraryName = "libanimctl.so";
constexpr const char* kModelName = "VBAnimation";
constexpr const char* kControlName = "Animate";
}  // namespace

// Beside the program, else in the system directory where the installer puts the libraries.
std::string AnimationControlLibrary() {
    const std::string beside = dosfs::programDirectory() + "/" + kLibraryName;
    if (dosfs::FileExists(beside)) return beside;
    const std::string system = dosfs::hostPath(dosfs::systemDirectory() + kLibraryName);
    return dosfs::FileExists(system) ? system : beside;
}

cchost::ControlWidget* CreateAnimateControl(QWidget* canvas) {
    const std::string library = AnimationControlLibrary();
    auto* control = new cchost::ControlWidget(QString::fromStdString(library), QString::fromLatin1(kModelName), canvas);
    if (!control->isValid()) {
        LogError("Animation control not loaded: " + library + ": " + control->errorText().toStdString());
        delete control;
        return nullptr;
    }
    control->setObjectName(QString::fromLatin1(kControlName));
    // Out of sight until an animation is placed and shown.
    control->setProperty(QStringLiteral("Visible"), false);
    return control;
}

cchost::ControlWidget* CanvasAnimate() {
    if (!gCanvas) return nullptr;
    return gCanvas->findChild<cchost::ControlWidget*>(QString::fromLatin1(kControlName), Qt::FindDirectChildrenOnly);
}

int SetAnimateProperty(const QString& name, const QVariant& value) {
    cchost::ControlWidget* control = CanvasAnimate();
    return control ? control->setProperty(name, value) : cchost::kHostNoSuchProperty;
}

int GetAnimateProperty(const QString& name, QVariant& value) {
    cchost::ControlWidget* control = CanvasAnimate();
    return control ? control->property(name, value) : cchost::kHostNoSuchProperty;
}
