// The criteria entry frmViewCreate: one input box per data field at the field's own place, screen by
// screen, with a floating tool panel to page through the screens; writes the texts into the current
// definitions row (a new one in add mode).
#pragma once

#include <QDialog>
#include <QFrame>
#include <cstdint>
#include <vector>

#include "platform/xbase/kit.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The definitions row the last add-mode entry appended, 0 when it appended none.
extern std::int32_t gViewCreateAppendedRec;

class frmViewCreate : public QDialog {
    Q_OBJECT
public:
    explicit frmViewCreate(QWidget* parent = nullptr);
    ~frmViewCreate() override;
    QFrame* pnlTools = nullptr;
    QLabel *lblTitle = nullptr, *lblScreenPos = nullptr, *lblStatus = nullptr;
    QPushButton *cmdPrev = nullptr, *cmdNext = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    std::vector<QLabel*> lblDFInput;
    std::vector<QLineEdit*> txtDFInput;

    void Form_Load();
    void SaveFieldInputs();
    void ShowScreenFieldInputs();
    void LoadFieldInputs();
    void BeginToolPanelDrag(int x, int y);
    void EndToolPanelDrag(int x, int y);
    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Whether a key typed into an input box is taken (gDefinitionType's rule); a refused key beeps.
    static bool AcceptsKey(int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void closeEntry();
    int savedScreen_ = 0;
    bool dragging_ = false;
    int grabX_ = 0, grabY_ = 0;
    std::vector<Field4> columns_;  // the definition column of each input box (0 missing)
};

// Shows frmViewCreate modally.
void ShowViewCreate();
