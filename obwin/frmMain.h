// The main window frmMain: the canvas with its status line, toolbox panels and hidden editors,
// the nine menus built from the menu table, and the window's events.
#pragma once

#include <QMainWindow>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/statusline.h"
#include "present/show/canvascontrols.h"
#include "platform/forms/canvas.h"
#include "platform/forms/menu.h"

class QFrame;
class QLabel;
class QToolButton;

class frmMain : public QMainWindow, public StatusLineControls, public CanvasControls {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // The client area: the canvas everything is drawn on; the status line's controls and the shared
    // canvas controls are its children.
    forms::Canvas* canvas = nullptr;

    // Menu arrays by name ("mnuFileItem", ...).
    forms::Menu& menu(const std::string& array);
    bool hasMenu(const std::string& array) const { return menus_.count(array) != 0; }

    // Menu events: each item passes its index to its menu's dispatcher; the Application menu's own
    // click sets its items' states before it opens.
    void mnuFileItem_Click(int index);
    void mnuEditItem_Click(int index);
    void mnuScreenItem_Click(int index);
    void mnuObjectsItem_Click(int index);
    void mnuHyperbuttonsItem_Click(int index);
    void mnuHyperExtensionItem_Click(int index);
    void mnuImageItem_Click(int index);
    void mnuViewItem_Click(int index);
    void mnuApplicationItem_Click(int index);
    void mnuHelpItem_Click(int index);
    void mnuApplication_Click();

    // Window events.
    void Form_Load();
    void Form_Resize();
    // Closing the window: the exit road; false when the user kept the program running.
    bool Form_Unload();

    // Resize bookkeeping of the last resize.
    Qt::WindowStates lastWindowState() const { return lastState_; }
    int lastCanvasWidth() const { return lastWidth_; }
    int lastCanvasHeight() const { return lastHeight_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildMenus();
    void buildStatusLine();
    void RedrawExposedStrips(int width, int height);

    std::map<std::string, std::unique_ptr<forms::Menu>> menus_;
    Qt::WindowStates lastState_ = Qt::WindowNoState;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool loaded_ = false;
    bool inResize_ = false, resizeAgain_ = false;
};

// The one main window, once start-up has loaded it (nullptr before).
frmMain* MainForm();
// Loads the main window (its load handler makes it the canvas); returns it.
frmMain* LoadMainForm();
void UnloadMainForm();
