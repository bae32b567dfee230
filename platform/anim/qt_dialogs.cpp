// The player's own dialogs: the file chooser (animations, pictures, scripts, or a sound) and
// the settings dialog for a loaded animation, its fields named after the control's properties
// they set.
// A host may put its own chooser in place (setFileChooser).
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QSpinBox>

#include "platform/anim/player.h"

namespace anim {

// Runs the chooser modally. The incoming text in file is where the dialog starts, and it is
// overwritten only when a file was picked, so a cancel leaves the caller's name and device as they
// were.
int qtFileChooser(int flags, std::string& file, std::string* device) {
    const bool sound = device != nullptr;
    QFileDialog dialog(nullptr, sound ? QStringLiteral("Open Sound") : QStringLiteral("Open Animation"),
                       QString::fromStdString(file));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Both letter cases are listed because name matching can be case-sensitive.
    dialog.setNameFilters({sound ? QStringLiteral("Sounds (*.wav *.WAV)")
                                 : QStringLiteral("Animations (*.fli *.flc *.FLI *.FLC *.bmp *.dib *.BMP *.DIB *.scr *.SCR)"),
                           QStringLiteral("All files (*)")});
    if (dialog.exec() != QDialog::Accepted) return 0;
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return -1;
    file = chosen.front().toStdString();
    // An empty device lets the extension of the chosen file decide when the pair is handed to
    // sound().
    if (device) device->clear();
    return 1;
}

// Fills the widgets from values and writes back only after Ok, so a cancel leaves the block
// untouched. Mode bits without a check box here, such as kModeHide, keep their state.
bool qtSettingsPrompter(const std::string& file, AnimParms& values) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("AnimSettings"));
    dialog.setWindowTitle(QStringLiteral("Animation Settings"));
    auto* form = new QFormLayout(&dialog);
    // Each widget gets the dialog as parent and is destroyed with it. The range must be set before
    // the value: a new spin box stops at 99, so a speed of 200 would be cut to 99.
    auto spin = [&](const char* name, const char* label, int min, int max, int value) {
        auto* box = new QSpinBox(&dialog);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(min, max);
        box->setValue(value);
        form->addRow(QString::fromLatin1(label), box);
        return box;
    };
    auto check = [&](const char* name, const char* label, bool on) {
        auto* box = new QCheckBox(QString::fromLatin1(label), &dialog);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        form->addRow(box);
        return box;
    };
    auto fades = [&](const char* name, const char* label, int value) {
        auto* box = new QComboBox(&dialog);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems({QStringLiteral("Cut"), QStringLiteral("Fade To/From Black"), QStringLiteral("Fade To/From White")});
        // The item index is the stored fade code, so the order of the items must not change. A
        // code above 2 shows as Cut.
        box->setCurrentIndex(value <= 2 ? value : 0);
        form->addRow(QString::fromLatin1(label), box);
        return box;
    };
    QSpinBox* speed = spin("Speed", "Speed (ms)", 0, 1000, values.speed);
    // loops packs two numbers: 0x00030014 shows end frame 20 and end loop 3.
    QSpinBox* endFrame = spin("EndFrame", "End frame", 0, 65535, static_cast<int>(values.loops & 0xFFFF));
    QSpinBox* endLoop = spin("EndLoop", "End loop", 0, 65535, static_cast<int>(values.loops >> 16));
    QSpinBox* pauseAtEnd = spin("PauseAtEnd", "Pause at end (ms)", 0, 50000, values.pause);
    QComboBox* fadeIn = fades("BeginFade", "Begin fade", values.transin);
    // A stored time of 0 shows as 250, and Ok then stores 250 even if the fade is Cut.
    QSpinBox* fadeInTime = spin("BeginFadeTime", "Begin fade time (ms)", 250, 10000, std::max<int>(values.timein, 250));
    QComboBox* fadeOut = fades("EndFade", "End fade", values.transout);
    QSpinBox* fadeOutTime = spin("EndFadeTime", "End fade time (ms)", 250, 10000, std::max<int>(values.timeout, 250));
    QCheckBox* memory = check("MemoryLoad", "Load into memory", values.mode & kModeMemoryLoad);
    // The box is the inverse of its bit, here and when it is read back.
    QCheckBox* cycling = check("ColorCycling", "Colour cycling", !(values.mode & kModeNoCycling));
    QCheckBox* allColors = check("AllColors", "All colours", values.mode & kModeAllColors);
    QCheckBox* loopFrame = check("LoopFrame", "Loop frame", values.mode & kModeLoopFrame);
    QCheckBox* fullScreen = check("FullScreen", "Full screen", values.mode & kModeFullScreen);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.setToolTip(QString::fromStdString(file));
    if (dialog.exec() != QDialog::Accepted) return false;

    // Changes one bit and leaves the others: clearing 0x20 in 0x21 gives 0x01.
    auto bit = [&](bool on, std::uint8_t b) { values.mode = static_cast<std::uint8_t>(on ? values.mode | b : values.mode & ~b); };
    bit(memory->isChecked(), kModeMemoryLoad);
    bit(!cycling->isChecked(), kModeNoCycling);
    bit(allColors->isChecked(), kModeAllColors);
    bit(loopFrame->isChecked(), kModeLoopFrame);
    bit(fullScreen->isChecked(), kModeFullScreen);
    values.speed = static_cast<std::uint16_t>(speed->value());
    // The loop is widened to unsigned before the shift, since 65535 shifted by 16 does not fit a
    // signed int. Loop 3 and frame 20 give 0x00030014.
    values.loops = static_cast<std::uint32_t>(endLoop->value()) << 16 | static_cast<std::uint32_t>(endFrame->value());
    // The spin box ranges keep these values within 16 bits, so the narrowing casts lose nothing.
    values.pause = static_cast<std::uint16_t>(pauseAtEnd->value());
    values.transin = static_cast<std::uint8_t>(fadeIn->currentIndex());
    values.timein = static_cast<std::uint16_t>(fadeInTime->value());
    values.transout = static_cast<std::uint8_t>(fadeOut->currentIndex());
    values.timeout = static_cast<std::uint16_t>(fadeOutTime->value());
    return true;
}

}  // namespace anim
