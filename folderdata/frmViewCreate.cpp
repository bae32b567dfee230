// The criteria entry: the inputs of the current screen's data fields, paging through the screens,
// saving the texts into the definitions row, the key rule of each kind and the draggable tool panel.
#include "folderdata/frmViewCreate.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/drawservices.h"
#include "core/fileset.h"
#include "folderdata/folderdata.h"
#include "platform/forms/application.h"
#include "platform/forms/controlevents.h"
#include "present/objectload.h"
#include "present/render.h"

// Lets the user type one text per data field into boxes that are rebuilt for each screen, and
// keeps the texts in a definitions row between screens. Paging saves the boxes, changes gScreenNo,
// rebuilds the screen list and then creates and fills the new boxes; that order matters because
// rebuilding deletes the old ones. In add mode the first save appends the row and later saves
// reuse it through this variable. The definitions table must stay on its row throughout. Results
// reach the caller through gCancelled and gDefinitionRec.
std::int32_t gViewCreateAppendedRec = 0;

frmViewCreate::frmViewCreate(QWidget* parent) : QDialog(parent) {
    setObjectName("frmViewCreate");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(p);
    // Falls back to 640 by 480 when the screen size is not yet known.
    setGeometry(0, 0, gScreenWidthPx > 0 ? gScreenWidthPx : 640, gScreenHeightPx > 0 ? gScreenHeightPx : 480);

    pnlTools = new QFrame(this);
    pnlTools->setObjectName("pnlTools");
    pnlTools->setFrameShape(QFrame::Panel);
    pnlTools->setFrameShadow(QFrame::Raised);
    pnlTools->setAutoFillBackground(true);
    QPalette grey = pnlTools->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    pnlTools->setPalette(grey);
    auto* layout = new QVBoxLayout(pnlTools);
    lblTitle = new QLabel("Create View", pnlTools);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet("background: rgb(0,0,128); color: white;");
    lblScreenPos = new QLabel(pnlTools);
    lblScreenPos->setObjectName("lblScreenPos");
    lblStatus = new QLabel("No Data Fields on this Screen", pnlTools);
    lblStatus->setObjectName("lblStatus");
    lblStatus->hide();
    const auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(text, pnlTools);
        b->setObjectName(name);
        // Without this a focused button would take over as the default, and Enter would no longer
        // mean OK.
        b->setAutoDefault(false);
    };
    button(cmdPrev, "cmdPrev", "Prev Screen");
    button(cmdNext, "cmdNext", "Next Screen");
    button(cmdOK, "cmdOK", "OK");
    button(cmdCancel, "cmdCancel", "Cancel");
    cmdOK->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lblTitle, lblScreenPos, lblStatus, cmdPrev, cmdNext, cmdOK, cmdCancel})
        layout->addWidget(w);
    // The labels cover parts of the panel and receive the mouse first, so they are watched too and
    // can be used to drag it.
    for (QWidget* w : std::initializer_list<QWidget*>{pnlTools, lblTitle, lblScreenPos, lblStatus}) w->installEventFilter(this);
    pnlTools->adjustSize();
    // Needs the size set just before: on a form 1024 wide, a panel 120 wide goes to x 894, leaving
    // 10 pixels at the right.
    pnlTools->move(width() - pnlTools->width() - 10, 10);
    connect(cmdPrev, &QPushButton::clicked, this, &frmViewCreate::cmdPrev_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmViewCreate::cmdNext_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmViewCreate::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmViewCreate::cmdCancel_Click);
    Form_Load();
}

frmViewCreate::~frmViewCreate() = default;

// Remembers the screen to return to and resets the appended row before the boxes are filled, as
// LoadFieldInputs tests it.
void frmViewCreate::Form_Load() {
    savedScreen_ = gScreenNo;
    gCancelled = false;
    gViewCreateAppendedRec = 0;
    ShowScreenFieldInputs();
}

// Code 8 is Backspace, which has to pass for corrections. SORT takes digits only, TABLE and PRN
// also commas and blanks, as in "1, 3", and other kinds take every key.
bool frmViewCreate::AcceptsKey(int keyAscii) {
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    bool ok = true;
    if (gDefinitionType == "SORT") ok = digit || keyAscii == 8;
    else if (gDefinitionType == "TABLE" || gDefinitionType == "PRN")
        ok = digit || keyAscii == ',' || keyAscii == ' ' || keyAscii == 8;
    if (!ok) forms::Beep();
    return ok;
}

// Deletes the present boxes with their texts, so callers save first. Labels, boxes and columns_
// are filled together and share one index, which loading and saving depend on.
void frmViewCreate::ShowScreenFieldInputs() {
    for (QLabel* l : lblDFInput) delete l;
    for (QLineEdit* t : txtDFInput) delete t;
    lblDFInput.clear();
    txtDFInput.clear();
    columns_.clear();
    lblScreenPos->setText(QString("Screen %1 of %2").arg(gScreenNo).arg(gScreenCount));
    if (gSTU.table) {
        const long row = d4recno(gSTU.table);
        // Walks a copy, so the loop stays valid even if the screen list changes while objects are
        // loaded.
        for (const ScreenObject& e : std::vector<ScreenObject>(gScreenObjects)) {
            if (e.kind != kDataFieldKind || d4go(gSTU.table, e.recno) != r4success) continue;
            LoadObjectRecord();
            const ObjectRecord& o = gSTU.object;
            QFont font(QString::fromStdString(TrimBlanks(o.fntName)));
            font.setPointSize(std::max(1, o.fntSize));
            font.setBold(o.fntStyle & 1);
            font.setItalic(o.fntStyle & 2);
            const int top = o.y1 - 0;
            auto* label = new QLabel(QString::fromStdString(TrimBlanks(o.objName)), this);
            label->setObjectName("lblDFInput");
            label->setFont(font);
            label->setStyleSheet("color: white;");
            label->setGeometry(o.x1, top + o.bevelWid, o.x2 - o.x1, o.y2 - o.y1);
            label->show();
            const int right = TextObjectRight();
            auto* box = new QLineEdit(this);
            box->setObjectName("txtDFInput");
            box->setFont(font);
            // Width and height are at least 10 pixels, so a field with only 4 pixels left beside
            // its label still gets a usable box.
            box->setGeometry(right, top, std::max(10, o.x2 - right), std::max(10, o.y2 - o.y1));
            box->installEventFilter(this);
            forms::events(*box).keyPress = [](int& key) {
                if (!AcceptsKey(key)) key = 0;
            };
            // Needed because child widgets created after the form is shown stay hidden until told
            // otherwise.
            box->show();
            lblDFInput.push_back(label);
            txtDFInput.push_back(box);
            columns_.push_back(DefinitionColumn(o.objNum));
        }
        if (row >= 1 && row <= d4reccount(gSTU.table)) d4go(gSTU.table, row);
    }
    lblStatus->setVisible(txtDFInput.empty());
    // The status line may just have appeared or gone, which changes the panel's height, and the
    // new boxes would otherwise lie over the panel.
    pnlTools->adjustSize();
    pnlTools->raise();
    LoadFieldInputs();
}

// Reads the row the definitions table stands on. Once add mode has appended its row, paging back
// shows the texts saved there. A box without a column is left empty.
void frmViewCreate::LoadFieldInputs() {
    // A new definition starts empty, not with the texts of whatever row is current.
    if (gViewCreateMode == 1 && gViewCreateAppendedRec == 0) return;
    for (std::size_t i = 0; i < txtDFInput.size(); ++i)
        txtDFInput[i]->setText(columns_[i] ? QString::fromStdString(TrimBlanks(FieldText(columns_[i]))) : QString());
}

void frmViewCreate::SaveFieldInputs() {
    if (!gDEF.table) return;
    // True only for the first save in add mode. Appending makes the new row current, so the
    // assignments below go into it, and visiting three screens still gives one row.
    if (gViewCreateMode == 1 && gViewCreateAppendedRec == 0) {
        d4append_blank(gDEF.table);
        gViewCreateAppendedRec = static_cast<std::int32_t>(d4recno(gDEF.table));
    }
    f4assign(gDEF.dbType, gDefinitionType);
    f4assign(gDEF.dbName, gNameInput);
    for (std::size_t i = 0; i < txtDFInput.size(); ++i)
        if (columns_[i]) f4assign(columns_[i], txtDFInput[i]->text().toStdString());
    d4flush(gDEF.table);
    gDefChanged = true;
}

void frmViewCreate::cmdNext_Click() {
    if (gScreenNo >= gScreenCount) {
        forms::Beep();
        return;
    }
    // Must come before the screen number changes, while the boxes still belong to the screen being
    // left.
    SaveFieldInputs();
    ++gScreenNo;
    BuildScreenObjectList();
    ShowScreenFieldInputs();
    if (!txtDFInput.empty()) txtDFInput.front()->setFocus();
}

void frmViewCreate::cmdPrev_Click() {
    if (gScreenNo <= 1) {
        forms::Beep();
        return;
    }
    SaveFieldInputs();
    --gScreenNo;
    BuildScreenObjectList();
    ShowScreenFieldInputs();
    if (!txtDFInput.empty()) txtDFInput.front()->setFocus();
}

// Gives the caller back the screen it was on, with a matching object list, whichever page the
// entry ended on.
void frmViewCreate::closeEntry() {
    gScreenNo = savedScreen_;
    BuildScreenObjectList();
}

void frmViewCreate::cmdOK_Click() {
    SaveFieldInputs();
    // Read after saving, because in add mode that save may have just created the row.
    gDefinitionRec = static_cast<std::int32_t>(d4recno(gDEF.table));
    gCancelled = false;
    closeEntry();
    accept();
}

// Saves nothing itself, but texts written while paging remain in the row; gViewCreateAppendedRec
// still names a row that was appended.
void frmViewCreate::cmdCancel_Click() {
    gCancelled = true;
    closeEntry();
    // The base class is named explicitly because the override calls this method and would
    // otherwise recurse without end.
    QDialog::reject();
}

// Escape arrives here, so it restores the screen and sets gCancelled just as the Cancel button
// does.
void frmViewCreate::reject() { cmdCancel_Click(); }

void frmViewCreate::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageDown) cmdNext_Click();
    else if (event->key() == Qt::Key_PageUp) cmdPrev_Click();
    else QDialog::keyPressEvent(event);
}

void frmViewCreate::BeginToolPanelDrag(int x, int y) {
    dragging_ = true;
    grabX_ = x;
    grabY_ = y;
}

// Takes the release point in form coordinates and the grab point in panel coordinates; their
// difference is the panel's new corner. Grabbed at 15, 8 and released at 300, 100, it moves to
// 285, 92. The panel does not follow the mouse in between.
void frmViewCreate::EndToolPanelDrag(int x, int y) {
    if (!dragging_) return;
    dragging_ = false;
    pnlTools->hide();
    pnlTools->move(x - grabX_, y - grabY_);
    pnlTools->show();
}

bool frmViewCreate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool panelPart = widget == pnlTools || widget == lblTitle || widget == lblScreenPos || widget == lblStatus;
    if (panelPart && event->type() == QEvent::MouseButtonPress) {
        // Goes through the form's coordinates so that one formula serves the panel and its labels:
        // a press at 5, 3 in a label lying at 9, 9 becomes 14, 12 in the panel.
        const QPoint inPanel = pnlTools->mapFrom(this, widget->mapTo(this, static_cast<QMouseEvent*>(event)->pos()));
        BeginToolPanelDrag(inPanel.x(), inPanel.y());
        return true;
    }
    // Qt sends the release to the widget that was pressed, even with the mouse outside it, so a
    // drag always ends here.
    if (panelPart && event->type() == QEvent::MouseButtonRelease && dragging_) {
        const QPoint onForm = widget->mapTo(this, static_cast<QMouseEvent*>(event)->pos());
        EndToolPanelDrag(onForm.x(), onForm.y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowViewCreate() {
    frmViewCreate form;
    form.exec();
}
