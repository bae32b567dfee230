// The dialogs of the Sound, Video, Document and Animation buttons: their rows, the Sound dialog's Stop
// Sound switch and recorder, and the Animation dialog's preview on the canvas's animation control.
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "common/fileutil.h"
#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "editor/dialogs/buttonforms.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/numbertext.h"
#include "platform/cchost/controlwidget.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/msgbox.h"

namespace {

// Describes four media button dialogs as tables of controls, each bound to a record field, which
// the shared button dialog builds, loads and saves. Sound and Animation add behaviour through
// subclasses that find their controls by the names in the tables. The animation preview runs
// inside the Play click handler, in a nested event loop that polls the control, so the dialog
// still receives clicks and Escape meanwhile. A flag shared by the handler, reject and mayClose
// turns those events into a stop request and keeps the dialog open until the handler has finished.
constexpr int kSoundKind = 51, kVideoKind = 60, kDocumentKind = 75, kAnimationKind = 55;
constexpr int kInvalidAnimationFile = 321;  // the control's run-time error for a file it cannot play
// The preview loop wakes at this interval to ask whether the animation still plays, so a stop is
// noticed about this long after it is asked for.
constexpr int kPreviewPollMs = 10;

// Clears the four texts that the command and address rows edit, so a new button does not inherit
// those of the last object.
void VideoDefaults(ObjectRecord& o) {
    for (int i = 0; i < 4; ++i) o.commonC[i].clear();
}
// One loop at speed 1; in the preview these become an EndLoop of 0 and a Speed of 20.
void AnimationDefaults(ObjectRecord& o) {
    o.commonN[0] = 1;
    o.commonN[1] = 1;
}

// The Record/Play row has no field: it is a button wired in wireKind, and its result reaches the
// record through the file box.
const ControlRow kSoundControls[] = {
    {.name = "txtFilename", .kind = ControlKind::Text, .caption = nullptr, .frame = "Sound File", .maxLength = 48,
     .field = RecordField::FileName},
    {.name = "chkStopSound", .kind = ControlKind::Check, .caption = "Stop Sound   ", .frame = "Sound File",
     .field = RecordField::OptionDigit, .position = 1},
    {.name = "optRecordPlay", .kind = ControlKind::Command, .caption = "Record/Play", .frame = "Sound File"},
};

// The addresses are text rows limited to digit keys, not number rows, because 20 digits would not
// fit an integer. The first command list is marked keepUnlisted and the second is not.
const ControlRow kVideoControls[] = {
    {.name = "cboCommand", .kind = ControlKind::ListText, .caption = "Command:", .frame = "Analog Video",
     .field = RecordField::Common1C, .fillList = FillAnalogCommands, .keepUnlisted = true},
    {.name = "txtStartAddress", .kind = ControlKind::Text, .caption = "Start Address:", .frame = "Analog Video",
     .maxLength = 20, .keys = KeyRule::Digits, .field = RecordField::Common2C},
    {.name = "txtStopAddress", .kind = ControlKind::Text, .caption = "Stop Address:", .frame = "Analog Video",
     .maxLength = 20, .keys = KeyRule::Digits, .field = RecordField::Common3C},
    {.name = "chkAutoExec", .kind = ControlKind::Check, .caption = "  Automatic Execute", .frame = "Analog Video",
     .field = RecordField::OptionDigit, .position = 1},
    {.name = "cboMPEGCommand", .kind = ControlKind::ListText, .caption = "Command:", .frame = "MPEG/AVI Information",
     .field = RecordField::Common4C, .fillList = FillDigitalCommands},
    {.name = "txtFilename", .kind = ControlKind::Text, .caption = "File:", .frame = "MPEG/AVI Information",
     .maxLength = 48, .field = RecordField::FileName},
    {.name = "txtMPEGWindow", .kind = ControlKind::Text, .caption = "MPEG/AVI Window:",
     .frame = "MPEG/AVI Information", .maxLength = 20, .field = RecordField::WinName},
};

// The file box has the same name in all four tables, so code that looks a control up by that name
// works alike on each form.
const ControlRow kDocumentControls[] = {
    {.name = "txtWindowName", .kind = ControlKind::Text, .caption = "Window Name:", .frame = "Document Information",
     .maxLength = 20, .field = RecordField::WinName},
    {.name = "txtFilename", .kind = ControlKind::Text, .caption = "Text File Name:", .frame = "Document Information",
     .maxLength = 48, .field = RecordField::FileName},
};

// The names here are used again by cmdPlay_Click, which looks up the file, window, loops, speed
// and last-frame controls; renaming one means changing it there too.
const ControlRow kAnimationControls[] = {
    {.name = "txtFilename", .kind = ControlKind::Text, .caption = "File Name:", .frame = "Animation Info",
     .maxLength = 48, .field = RecordField::FileName},
    {.name = "txtAniWin", .kind = ControlKind::Text, .caption = "Ani Window:", .frame = "Animation Info",
     .maxLength = 20, .field = RecordField::WinName},
    {.name = "txtLoops", .kind = ControlKind::Number, .caption = "# of Loops:", .frame = "Animation Info",
     .maxLength = 3, .keys = KeyRule::Digits, .field = RecordField::Common1N, .check = &kLoopsCheck,
     .spin = "spnLoops", .low = 1, .high = 999},
    {.name = "txtSpeed", .kind = ControlKind::Number, .caption = "Speed:", .frame = "Animation Info", .maxLength = 2,
     .keys = KeyRule::Digits, .field = RecordField::Common2N, .check = &kAnimationSpeedCheck, .spin = "spnSpeed",
     .low = 1, .high = 99},
    {.name = "chkLeaveLastFrame", .kind = ControlKind::Check, .caption = "Leave Last Frame",
     .frame = "Animation Info", .field = RecordField::OptionDigit, .position = 1},
    {.name = "cmdPlay", .kind = ControlKind::Command, .caption = "Play", .frame = "Animation Info"},
};

// What the canvas shows: its picture (the display), or as much of it as the widget has room for. A
// window wider than the display centres the preview on the picture, beside the dialog over its middle.
QSize ShownArea(QWidget& parent) {
    QSize area = parent.size();
    // Each dimension is limited separately: a 1920 by 1080 widget over a 640 by 480 picture gives
    // 640 by 480, and a widget only 600 wide gives 600 by 480. A parent of another class counts
    // with its full size.
    if (auto* canvas = qobject_cast<forms::Canvas*>(&parent))
        area = area.boundedTo(QSize(canvas->windowSurface().width(), canvas->windowSurface().height()));
    return area;
}

// A missing box reads as an empty text.
std::string TextOf(const QLineEdit* box) { return box ? box->text().toStdString() : std::string(); }

// Stop Sound switches the file box off while it is checked; Record/Play hands the file to the recorder.
class frmSoundButton : public ButtonDialog {
public:
    explicit frmSoundButton(const ButtonFormRow& row) : ButtonDialog(row) {}

protected:
    void wireKind() override {
        auto* file = control<QLineEdit>("txtFilename");
        // The file box is the context of the connection, so the connection ends with the box that
        // the lambda captured.
        connect(control<QCheckBox>("chkStopSound"), &QCheckBox::toggled, file,
                [file](bool checked) { file->setEnabled(!checked); });
        connect(control<QPushButton>("optRecordPlay"), &QPushButton::clicked, this, [this] { optRecordPlay_Click(); });
    }
    // Sets the starting state by hand, because toggled is sent only on a change: a check box that
    // is already in its loaded state sends nothing.
    void loadKind() override { control<QLineEdit>("txtFilename")->setEnabled(!control<QCheckBox>("chkStopSound")->isChecked()); }

private:
    void optRecordPlay_Click() {
        const auto& record = editorDialogLinks().recordSound;
        auto* file = control<QLineEdit>("txtFilename");
        // The name goes in as the file now typed and may come back changed. The box is updated
        // only when the recorder reports success, and an unset link makes the button do nothing.
        std::string name = TextOf(file);
        if (record && record(name)) file->setText(QString::fromStdString(name));
    }
};

// The preview plays the named file on the canvas's animation control, centred on the canvas, as the
// button would (EndLoop is loops - 1). While it plays, Escape or Play again stop it, and the dialog
// neither closes nor starts another.
class frmAnimationButton : public ButtonDialog {
public:
    explicit frmAnimationButton(const ButtonFormRow& row) : ButtonDialog(row) {}

    // Escape arrives here through QDialog. During a preview it only asks the animation to stop,
    // because cmdPlay_Click is still running on this object; the next Escape closes the dialog as
    // usual.
    void reject() override {
        if (previewing_) {
            stopPreview();
            return;
        }
        ButtonDialog::reject();
    }

protected:
    void wireKind() override {
        connect(control<QPushButton>("cmdPlay"), &QPushButton::clicked, this, [this] { cmdPlay_Click(); });
    }
    // Holds the other ways of closing back as well, until the preview loop has returned.
    bool mayClose() const override { return !previewing_; }

private:
    void cmdPlay_Click() {
        // The nested loop below delivers clicks, so this method can be entered again while the
        // first call waits. The second call only asks for the stop and returns; the first one then
        // leaves its loop and tidies up.
        if (previewing_) {
            stopPreview();
            return;
        }
        auto* play = control<QPushButton>("cmdPlay");
        forms::moveFocus(*play);  // the loops and speed checks run first
        const std::string file = TrimBlanks(TextOf(control<QLineEdit>("txtFilename")));
        if (file.empty()) {
            forms::MsgBox("No Animation File Specified", forms::MB_OK | forms::MB_ICONEXCLAMATION);
            return;
        }
        // Both the link and the control it finds may be absent; the preview is then skipped
        // without a message.
        const auto& find = editorDialogLinks().canvasAnimate;
        cchost::ControlWidget* animate = find ? find() : nullptr;
        if (!animate) return;
        animate_ = animate;
        if (QWidget* canvas = animate->parentWidget()) {
            // Half the area less half the control: a 320 wide control in a 640 wide area gets Left
            // 320 - 160 = 160.
            const QSize area = ShownArea(*canvas);
            set("Left", area.width() / 2 - animate->width() / 2);
            set("Top", area.height() / 2 - animate->height() / 2);
        }
        set("Visible", true);
        // EndLoop counts the repeats after the first run, so 3 loops give 2; an empty box reads as
        // 0 and is raised from -1 to 0.
        const auto loops = static_cast<int>(NumericValue(TextOf(control<QLineEdit>("txtLoops"))));
        // The typed speed is stretched to the control's scale: 1 becomes 20 and 99 becomes 1000.
        // An empty window name asks for full screen.
        const auto speed = static_cast<int>(NumericValue(TextOf(control<QLineEdit>("txtSpeed"))));
        set("EndLoop", std::max(loops - 1, 0));
        set("Speed", speed * 10 + 10);
        set("FullScreen", TrimBlanks(TextOf(control<QLineEdit>("txtAniWin"))).empty());
        set("HideAnimation", !control<QCheckBox>("chkLeaveLastFrame")->isChecked());
        // The file is named after the other settings are in place. Only the invalid-file error
        // ends the preview here; the control is hidden again and previewing_ is still false, so
        // the dialog can close.
        if (set("Animation", QString::fromStdString(dosfs::hostPath(file))) == kInvalidAnimationFile) {
            forms::MsgBox("Animation File Specified is Invalid", forms::MB_OK | forms::MB_ICONEXCLAMATION);
            set("Visible", false);
            return;
        }
        // Set before Play starts, so that no event handled during playback finds the dialog free
        // to close.
        previewing_ = true;
        set("Play", true);
        // Each pass runs a short local event loop ended by a timer, which keeps the window
        // responsive without spinning. If Play did not take effect, the loop body is skipped.
        while (playing()) {
            QEventLoop wait;
            QTimer::singleShot(kPreviewPollMs, &wait, &QEventLoop::quit);
            wait.exec();
        }
        // Cleared on leaving the loop, whether the animation ended by itself or was stopped.
        previewing_ = false;
        set("Visible", false);
    }

    // Only switches the control's Play property off; hiding the control and clearing the flag are
    // left to the waiting cmdPlay_Click.
    void stopPreview() { set("Play", false); }
    bool playing() const {
        QVariant value;
        // A control that is gone, or whose property cannot be read, counts as stopped, so the
        // waiting loop cannot hang on it.
        return animate_ && animate_->property(QStringLiteral("Play"), value) == 0 && value.toBool();
    }
    // Other errors of the control are passed over.
    int set(const char* name, const QVariant& value) {
        // Returns the control's error code, or 0 when the control no longer exists.
        return animate_ ? animate_->setProperty(QString::fromLatin1(name), value) : 0;
    }

    bool previewing_ = false;
    // Not owned by the dialog. The guarded pointer turns null if the control is destroyed while
    // the preview loop handles events, which set and playing both test.
    QPointer<cchost::ControlWidget> animate_;
};

}  // namespace

// constinit makes the row ready before any dynamic initialisation, so other static objects may
// refer to it. A null defaults entry means the kind has no values of its own to set.
constinit const ButtonFormRow kSoundButtonForm{.form = "frmSoundButton", .caption = "Enter Sound Button Information",
                                     .kind = kSoundKind, .fontNameLength = 20, .optionsPanel = true,
                                     .optionsFocus = "cboLinkButton", .defaults = nullptr,
                                     .controls = kSoundControls, .choosers = ChooserOf(kSoundChooser)};
constinit const ButtonFormRow kVideoForm{.form = "frmVideo", .caption = "Enter Video Button Information", .kind = kVideoKind,
                               .fontNameLength = 20, .optionsPanel = true, .optionsFocus = "cboLinkButton",
                               .defaults = VideoDefaults, .controls = kVideoControls,
                               .choosers = ChooserOf(kVideoChooser)};
// Font names are limited to 30 characters here and in the Animation row, but to 20 in the Sound
// and Video rows.
constinit const ButtonFormRow kDocumentButtonForm{.form = "frmDocumentButton", .caption = "Enter Document Button Information",
                                        .kind = kDocumentKind, .fontNameLength = 30, .optionsPanel = true,
                                        .optionsFocus = "cboLinkButton", .defaults = nullptr,
                                        .controls = kDocumentControls, .choosers = ChooserOf(kDocumentChooser)};
constinit const ButtonFormRow kAnimationButtonForm{
    .form = "frmAnimationButton", .caption = "Enter Animation Button Information", .kind = kAnimationKind,
    .fontNameLength = 30, .optionsPanel = true, .optionsFocus = "cboLinkButton", .defaults = AnimationDefaults,
    .controls = kAnimationControls, .choosers = ChooserOf(kAnimationChooser)};

// Sound and Animation get their own openers because each needs its subclass; the Video and
// Document forms are described by their rows alone.
void OpenSoundButtonForm(const ButtonFormRow& row) { OpenForm<frmSoundButton>(row); }
void OpenAnimationButtonForm(const ButtonFormRow& row) { OpenForm<frmAnimationButton>(row); }
