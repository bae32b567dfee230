// The object property dialogs: one base that builds a form's panels from its row, and the controls,
// defaults and sizes of the text, box, data-field, image-field and MPEG/AVI forms.
#include "editor/dialogs/objectdialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QVBoxLayout>
#include <algorithm>

#include "common/fileutil.h"
#include "core/base/settings.h"
#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/dialogs/measure.h"
#include "editor/dialogs/numbertext.h"
#include "editor/editor_globals.h"
#include "platform/forms/controlevents.h"
#include "platform/forms/spinbutton.h"

// Edits the drawn objects and windows held in gSTU.object, one form per row of a table whose flags
// say which shared panels it has. A base class lays the form out and moves the shared panels to
// and from the record, while subclasses fill hooks for their own controls, defaults and values.
// Opening a form constructs it, builds it and then runs it. On saving, the shared panels are read
// first and the kind's hook last, because some kinds compute their size from the font and name
// just stored.
constexpr int kTextKind = 40, kBoxKind = 25, kCircleKind = 35, kLiveVideoKind = 1, kMpegWindowKind = 2,
              kAnimationWindowKind = 83, kDocumentWindowKind = 80;

// The columns are form name, caption, kind, panels, name label, and a fixed width and height where
// 0 means none. The array length must match the rows, since a missing row would be a blank entry
// that FindObjectForm still compares.
const std::array<ObjectFormRow, 9> kObjectForms = {{
    {"frmText", "Enter Text Information", kTextKind, kPanelFont | kPanelPosition | kPanelLevel, nullptr, 0, 0},
    {"frmBox", "Enter Box Information", kBoxKind, kPanelPosition | kPanelTexture | kPanelLevel, nullptr, 0, 0},
    {"frmCircle", "Enter Circle Information", kCircleKind, kPanelPosition | kPanelTexture | kPanelLevel, nullptr, 0,
     0},
    {"frmDataField", "Enter Data Field Information", kDataFieldKind, kPanelName | kPanelFont | kPanelLevel, "Name:", 0,
     0},
    {"frmImageField", "Enter Image Field Information", kImageFieldKind, kPanelName | kPanelLevel, "Name:", 0, 0},
    {"frmVideoWindow", "Enter Video Window Information", kLiveVideoKind, kPanelPosition | kPanelLevel, nullptr, 0, 0},
    {"frmMPEGWindow", "Enter MPEG/AVI Video Window Information", kMpegWindowKind,
     kPanelName | kPanelPosition | kPanelLevel, "Name:", 0, 0},
    {"frmAnimationWindow", "Enter Animation Window Information", kAnimationWindowKind,
     kPanelName | kPanelPosition | kPanelLevel, "Name:", 320, 200},
    {"frmDocumentWindow", "Enter Document Window Information", kDocumentWindowKind,
     kPanelName | kPanelPosition | kPanelLevel, "Name:", 0, 0},
}};

// Suggestions only: saveKind keeps whatever numeric picture is typed.
const std::array<const char*, 9> kNumericPictures = {"0",      "0.00",     "#,##0", "#,##0.00", "$#,##0",
                                                     "$#,##0.00", "0%",      "0.00%", "0.00E+00"};
// The complete set of date pictures. saveKind compares exactly, so removing or respelling one here
// empties it in a field that uses it when that field is next saved.
const std::array<const char*, 9> kDatePictures = {"m/d/yy",   "d-mmm-yy",   "mmm-yy",     "mm/dd/yy",    "mm-dd-yy",
                                                  "mm-dd-yyyy", "mm/dd/yyyy", "mmmm-dd-yy", "mmmm-dd-yyyy"};

// The match is exact, including case. The result points into the static table, so the caller must
// not free it, and it is null for an unknown name.
const ObjectFormRow* FindObjectForm(const std::string& form) {
    for (const ObjectFormRow& row : kObjectForms)
        if (form == row.form) return &row;
    return nullptr;
}

namespace {

constexpr int kObjectNameLength = 20;
constexpr int kFontNameLength = 20;
constexpr int kTextLength = 50;
constexpr int kMaxShadow = 25;
// Red is the low byte: red 255 is 0x0000FF and green 255 is 0x00FF00, which together give
// 0x00FFFF.
constexpr int kLabelColour = 0x00FFFF;  // RGB(255, 255, 0)
constexpr int kGreyColour = 0x808080;   // RGB(128, 128, 128)

ObjectRecord& Current() { return gSTU.object; }

std::string Text(const QLineEdit* box) { return box ? box->text().toStdString() : std::string(); }

// A null button counts as not chosen, which covers the data-type buttons before addKindPanels has
// created them.
bool Checked(const QRadioButton* option) { return option && option->isChecked(); }

// The nearest valid choice of an option digit among low..high.
int OptionChoice(int position, int low, int high) { return std::clamp(OptionDigit(position), low, high); }

// The base of the forms here, and also used directly for kinds that need no more than the shared
// panels.
class ObjectDialog : public PropertyDialog {
public:
    // The row is kept by reference, so it must outlive the dialog; the rows of kObjectForms do.
    explicit ObjectDialog(const ObjectFormRow& row) : PropertyDialog(row.form, row.caption, DialogParent()), row_(row) {}

    // Lays the form out: name, the kind's own controls, the panels, OK and Cancel.
    void build() {
        // Layout is done here and not in the constructor, because virtual calls made while the
        // base is being constructed would not reach the subclass hooks.
        auto* outer = new QVBoxLayout(this);
        auto* top = new QGridLayout;
        int line = 0;
        if (row_.panels & kPanelName) {
            top->addWidget(label(row_.nameLabel), line, 0);
            top->addWidget(textBox("txtObjName", kObjectNameLength), line++, 1);
        }
        // The row number is passed by reference so the kind's controls continue below the name, or
        // start at 0 when there is none.
        addKindControls(*top, line);
        outer->addLayout(top);
        auto* panels = new QHBoxLayout;
        if (row_.panels & kPanelFont) panels->addWidget(fontPanel(kFontNameLength));
        // The kind's panels are added after its controls, so a hook here may rely on what
        // addKindControls created.
        addKindPanels(*panels);
        if (row_.panels & kPanelPosition) panels->addWidget(positionPanel());
        if (row_.panels & kPanelTexture) panels->addWidget(texturePanel(false));
        outer->addLayout(panels);
        if (row_.panels & kPanelLevel) outer->addWidget(levelPanel());
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cmdOK);
        buttons->addWidget(cmdCancel);
        outer->addLayout(buttons);
    }

protected:
    // The hooks do nothing by default, so a subclass overrides only what it needs.
    virtual void addKindControls(QGridLayout&, int&) {}
    virtual void addKindPanels(QHBoxLayout&) {}
    virtual void applyDefaults() {}
    virtual void loadKind() {}
    virtual void saveKind() {}

    void Form_Load() override {
        // Defaults go into the record first, and the controls are then loaded from it in the same
        // way as for an existing object. The flag is cleared here, so a later step that must know
        // about a new object has to remember it itself, as frmMPEGWindow does.
        if (gNewObject) {
            applyDefaults();
            gNewObject = false;
        }
        if (row_.panels & kPanelLevel) showLevel();
        if (row_.panels & kPanelFont) ShowFontControls(*this);
        if (row_.panels & kPanelPosition) ShowPositionOption(*this);
        if (row_.panels & kPanelTexture) showTexture();
        if (row_.panels & kPanelName) ShowObjectName(*this);
        loadKind();
    }

    // The order matters: the font and name must be in the record before saveKind, which measures
    // text with them for the text and data-field forms.
    void saveControls() override {
        if (row_.panels & kPanelLevel) ReadLevelOption(*this);
        if (row_.panels & kPanelFont) ReadFontControls(*this);
        if (row_.panels & kPanelPosition) ReadPositionOption(*this);
        if (row_.panels & kPanelTexture) ReadTextureOption(*this);
        if (row_.panels & kPanelName) ReadObjectName(*this);
        saveKind();
        // The corners are inclusive: with x1 at 10, a width of 320 gives x2 = 10 + 320 - 1 = 329.
        if (row_.width > 0) {
            Current().x2 = Current().x1 + row_.width - 1;
            Current().y2 = Current().y1 + row_.height - 1;
        }
    }

    // A frame of option buttons named names, captioned captions, laid out one under the other.
    QGroupBox* optionFrame(const QString& title, std::initializer_list<std::pair<const char*, const char*>> options) {
        QGroupBox* box = frame(title);
        auto* grid = static_cast<QGridLayout*>(box->layout());
        int line = 0;
        // The buttons get the frame as their parent, and Qt makes option buttons exclusive among
        // siblings, so two frames on one form keep separate choices.
        for (const auto& [name, caption] : options) grid->addWidget(optionButton(name, caption, box), line++, 0);
        return box;
    }

    // Its panel flags drive the building, loading and saving alike, so the three stay in step.
    const ObjectFormRow& row_;
};

// ---- Text -------------------------------------------------------------------------------------------

class frmText : public ObjectDialog {
public:
    using ObjectDialog::ObjectDialog;

protected:
    void addKindControls(QGridLayout& grid, int& line) override {
        txtText = textBox("txtText", kTextLength);
        txtShadow = textBox("txtShadow", 2, KeyRule::Digits);
        // The check runs when the box loses the focus; saveKind limits the value again on its own.
        checkOnFocusLoss(*txtShadow, kShadowCheck);
        grid.addWidget(label("Text:"), line, 0);
        grid.addWidget(txtText, line++, 1, 1, 2);
        grid.addWidget(label("Shadow:"), line, 0);
        auto* shadow = new QHBoxLayout;
        shadow->addWidget(txtShadow);
        shadow->addWidget(spinButton("spnShadow", *txtShadow, 0, kMaxShadow));
        shadow->addStretch();
        grid.addLayout(shadow, line++, 1);
    }
    // Clears what the form would otherwise take over from the last object: its text, shadow depth
    // and background colour.
    void applyDefaults() override {
        Current().commonC[0].clear();
        Current().shadowDe = 0;
        Current().objBGC = 0;
    }
    void loadKind() override {
        txtText->setText(QString::fromStdString(Current().commonC[0]));
        // A stored depth outside 0 to 25 is shown as the nearest limit, and saving then stores
        // that limit.
        txtShadow->setText(QString::number(std::clamp(Current().shadowDe, 0, kMaxShadow)));
    }
    void saveKind() override {
        ObjectRecord& o = Current();
        o.commonC[0] = Text(txtText).substr(0, kTextLength);
        // Two digits allow up to 99, which is cut to 25; an empty box gives 0.
        o.shadowDe = std::clamp(static_cast<int>(NumericValue(Text(txtShadow))), 0, kMaxShadow);
        // The size follows from the text in the object's font, without the outer blanks that the
        // stored text may keep. With x1 at 10, a width of 100 and a shadow of 3, x2 becomes 113.
        const TextMeasurement extent = MeasureObjectText(TrimBlanks(o.commonC[0]));
        o.x2 = o.x1 + extent.width + o.shadowDe;
        o.y2 = o.y1 + extent.height + o.shadowDe;
    }

private:
    QLineEdit *txtText = nullptr, *txtShadow = nullptr;
};

// ---- Box ---------------------------------------------------------------------------------------------

class frmBox : public ObjectDialog {
public:
    using ObjectDialog::ObjectDialog;

protected:
    void addKindPanels(QHBoxLayout& panels) override {
        panels.addWidget(optionFrame("Style", {{"opt2D", "2D"}, {"opt3D", "3D"}, {"optFrame", "Frame"}}));
    }
    // A positive frame width is what loadKind reads as the frame style.
    void applyDefaults() override { Current().commonN[0] = gFrameWidth; }
    void loadKind() override {
        const ObjectRecord& o = Current();
        // The style is not stored but worked out from two widths. The frame is tested first
        // because a framed box also stores a bevel width and would otherwise be shown as 3D.
        const char* style = o.commonN[0] > 0 ? "optFrame" : o.bevelWid > 0 ? "opt3D" : "opt2D";
        control<QRadioButton>(style)->setChecked(true);
    }
    void saveKind() override {
        ObjectRecord& o = Current();
        // Cleared first, so that both 2D and 3D leave no frame width behind for loadKind to find.
        o.commonN[0] = 0;
        if (Checked(control<QRadioButton>("optFrame"))) {
            o.commonN[0] = gFrameWidth;
            o.bevelWid = gFrameBevelWidth;
            o.bevelSha = gFrameBevelShade;
        } else if (Checked(control<QRadioButton>("opt3D"))) {
            o.bevelWid = gButtonBevelWidth;
            o.bevelSha = gButtonBevelShade;
        } else {
            o.bevelWid = 0;
            o.bevelSha = 0;
        }
    }
};

// ---- Data field ----------------------------------------------------------------------------------------

class frmDataField : public ObjectDialog {
public:
    using ObjectDialog::ObjectDialog;

protected:
    void addKindControls(QGridLayout& grid, int& line) override {
        cboFormat = comboBox("cboFormat", true, 0);
        // Setting the key to 0 swallows it. The handler is installed before the data-type buttons
        // exist, which Checked allows for.
        forms::events(*cboFormat).keyPress = [this](int& key) {
            // A date picture is chosen from the list only.
            if (Checked(optDate)) key = 0;
        };
        grid.addWidget(label("Format:"), line, 0);
        grid.addWidget(cboFormat, line++, 1);
    }
    void addKindPanels(QHBoxLayout& panels) override {
        panels.addWidget(optionFrame("Style", {{"optStyle(0)", "2D"}, {"optStyle(1)", "3D"}}));
        panels.addWidget(optionFrame("Data Type",
                                     {{"optCharacter", "Character"}, {"optNumeric", "Numeric"}, {"optDate", "Date"}}));
        // Looked up once here, because the buttons exist only after the frame above is built.
        optCharacter = control<QRadioButton>("optCharacter");
        optNumeric = control<QRadioButton>("optNumeric");
        optDate = control<QRadioButton>("optDate");
        for (QRadioButton* option : {optCharacter, optNumeric, optDate})
            connect(option, &QRadioButton::toggled, this, [this](bool on) {
                // One change of type sends two signals, one from the button going off and one from
                // the button going on; only the second rebuilds the list.
                if (on) setUpFormatList();
            });
    }
    void applyDefaults() override {
        ObjectRecord& o = Current();
        // Option digit 1 holds the data type: 1 numeric, 2 character, 3 date. A new field is a
        // character field, 10 digits wide.
        SetOptionDigit(1, 2);
        o.commonN[0] = kLabelColour;
        o.commonN[1] = 10;
        o.commonC[0].clear();
        o.bevelWid = gDataFieldBevelWidth;
    }
    void loadKind() override {
        const ObjectRecord& o = Current();
        control<QRadioButton>(o.bevelWid == 0 ? "optStyle(0)" : "optStyle(1)")->setChecked(true);
        // A digit outside the range is moved to the nearest type before the choice, so 0 is shown
        // as numeric and 7 as date.
        switch (OptionChoice(1, 1, 3)) {
        case 2: optCharacter->setChecked(true); break;
        case 1: optNumeric->setChecked(true); break;
        default: optDate->setChecked(true); break;
        }
        // Called directly because a button that was already checked sends no signal. The stored
        // picture is set afterwards, since the list keeps whatever text was there before.
        setUpFormatList();
        cboFormat->setEditText(QString::fromStdString(o.commonC[0]));
    }
    void saveKind() override {
        ObjectRecord& o = Current();
        o.bevelWid = Checked(control<QRadioButton>("optStyle(0)")) ? 0 : gDataFieldBevelWidth;
        o.bevelSha = gDataFieldBevelShade;
        o.shadowDe = 1;
        std::string picture = TrimBlanks(cboFormat->currentText().toStdString());
        // A date field accepts only a listed picture, so a text left over from the numeric type is
        // dropped here and the field is saved without a picture.
        if (Checked(optDate) &&
            std::find(kDatePictures.begin(), kDatePictures.end(), picture) == kDatePictures.end())
            picture.clear();
        o.commonC[0] = picture;
        SetOptionDigit(1, Checked(optCharacter) ? 2 : Checked(optNumeric) ? 1 : 3);
        // The digit count is brought into range before SizeDataField multiplies by it. The bevel
        // width must be set by then too.
        o.commonN[1] = std::clamp<std::int32_t>(o.commonN[1], 1, kMaxDataFieldWidth);
        SizeDataField(o);
    }

private:
    // The picture list of the chosen type; the text shown stays.
    void setUpFormatList() {
        // Taken before clear() empties the edit field and put back at the end, so changing the
        // type does not lose a picture.
        const QString shown = cboFormat->currentText();
        cboFormat->clear();
        // Character fields have no pictures, so the box is switched off and its list left empty.
        if (Checked(optCharacter)) {
            cboFormat->setEnabled(false);
        } else {
            cboFormat->setEnabled(true);
            if (Checked(optNumeric))
                for (const char* p : kNumericPictures) cboFormat->addItem(p);
            else
                for (const char* p : kDatePictures) cboFormat->addItem(p);
        }
        cboFormat->setEditText(shown);
    }

    static void SizeDataField(ObjectRecord& o) {
        // At least 1 pixel, so a measurement of 0 cannot make the entry part vanish.
        const int digit = std::max(1, MeasureObjectText("8").width);
        const TextMeasurement name = MeasureObjectText(TrimBlanks(o.objName));
        const int labelWidth = name.width + name.averageWidth;
        // Label, digits and a bevel on both sides: a name 60 wide with an average of 8, 10 digits
        // of 9 and a bevel of 2 give 68 + 90 + 4 = 162, so x2 is x1 + 161.
        const int width = labelWidth + o.commonN[1] * digit + 2 * o.bevelWid;
        const int height = DataFieldBoxHeight(o.fntName, o.fntSize, o.fntStyle) + 2 * o.bevelWid;
        o.x2 = o.x1 + width - 1;
        o.y2 = o.y1 + height - 1;
    }

    QComboBox* cboFormat = nullptr;
    // Null until addKindPanels runs.
    QRadioButton *optCharacter = nullptr, *optNumeric = nullptr, *optDate = nullptr;
};

// ---- Image field ---------------------------------------------------------------------------------------

class frmImageField : public ObjectDialog {
public:
    using ObjectDialog::ObjectDialog;

protected:
    void addKindControls(QGridLayout& grid, int& line) override {
        grid.addWidget(checkBox("chkFramed", "Framed"), line++, 1);
    }
    void addKindPanels(QHBoxLayout& panels) override {
        panels.addWidget(optionFrame("Save Format", {{"optTGA", "TGA"}, {"optPCX", "PCX"}}));
    }
    // A new field saves as TGA and has no frame; option digit 1 is 1 for TGA and 2 for PCX.
    void applyDefaults() override {
        ObjectRecord& o = Current();
        SetOptionDigit(1, 1);
        o.objBGC = kLabelColour;
        o.objFGC = kGreyColour;
        o.commonN[0] = 0;
    }
    void loadKind() override {
        control<QCheckBox>("chkFramed")->setChecked(Current().commonN[0] > 0);
        // A digit above 2 is limited to 2 and shown as PCX, while 0 or less is shown as TGA.
        control<QRadioButton>(OptionChoice(1, 1, 2) == 2 ? "optPCX" : "optTGA")->setChecked(true);
    }
    void saveKind() override {
        ObjectRecord& o = Current();
        SetOptionDigit(1, Checked(control<QRadioButton>("optPCX")) ? 2 : 1);
        const bool framed = control<QCheckBox>("chkFramed")->isChecked();
        // The frame width and both bevel values are set or cleared together; loadKind looks only
        // at the width to decide whether the field is framed.
        o.commonN[0] = framed ? gFrameWidth : 0;
        o.bevelWid = framed ? gFrameBevelWidth : 0;
        o.bevelSha = framed ? gFrameBevelShade : 0;
    }
};

// ---- Live video window -----------------------------------------------------------------------------------

class frmVideoWindow : public ObjectDialog {
public:
    using ObjectDialog::ObjectDialog;

protected:
    // This form has no name panel, so the fixed name is written at each save.
    void saveKind() override { Current().objName = "Live Video Window"; }
};

// ---- MPEG/AVI window ---------------------------------------------------------------------------------------

class frmMPEGWindow : public ObjectDialog {
public:
    using ObjectDialog::ObjectDialog;

protected:
    void addKindPanels(QHBoxLayout& panels) override {
        panels.addWidget(optionFrame("Video Format", {{"optMPEG", "MPEG"}, {"optAVI", "AVI"}}));
    }
    void applyDefaults() override {
        SetOptionDigit(1, 1);
        // Form_Load clears gNewObject right after this call, so saveKind needs its own note that
        // the window is new.
        newWindow_ = true;
    }
    // Elsewhere a window is AVI only for option 2; every other value is taken as MPEG here too.
    void loadKind() override { control<QRadioButton>(OptionDigit(1) == 2 ? "optAVI" : "optMPEG")->setChecked(true); }
    void saveKind() override {
        ObjectRecord& o = Current();
        const bool mpeg = Checked(control<QRadioButton>("optMPEG"));
        SetOptionDigit(1, mpeg ? 1 : 2);
        // MPEG windows, and new ones of either format, are sized 320 by 240 from their top left
        // corner: x1 + 319 and y1 + 239, both inclusive. An existing AVI window keeps its size.
        if (newWindow_ || mpeg) {
            o.x2 = o.x1 + 319;
            o.y2 = o.y1 + 239;
        }
    }

private:
    bool newWindow_ = false;
};

template <class Form>
void Open(const ObjectFormRow& row) {
    // The form lives on the stack and is destroyed when run returns. build comes after
    // construction so that the hooks of Form are the ones called.
    Form form(row);
    form.build();
    form.run();
}

}  // namespace

void OpenObjectForm(const ObjectFormRow& row) {
    switch (row.kind) {
    case kTextKind: Open<frmText>(row); break;
    case kBoxKind: Open<frmBox>(row); break;
    case kDataFieldKind: Open<frmDataField>(row); break;
    case kImageFieldKind: Open<frmImageField>(row); break;
    case kLiveVideoKind: Open<frmVideoWindow>(row); break;
    case kMpegWindowKind: Open<frmMPEGWindow>(row); break;
    // Circle, animation and document windows come here, as would a table row whose kind has no
    // case: they get the shared panels and nothing more.
    default: Open<ObjectDialog>(row); break;
    }
}
