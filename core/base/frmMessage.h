// The progress message window frmMessage: a small fixed-border window with one label, shown without
// waiting over the canvas while long work runs; it never keeps the focus.
#pragma once

#include <QWidget>
#include <string>

class QLabel;

class frmMessage : public QWidget {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* owner = nullptr);
    QLabel* Label = nullptr;

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void giveFocusBack();
};

// Loads frmMessage, centres it horizontally on the screen with its top at 0.85 x screen height / 2 minus
// half its height, sets the caption and the text, shows it without waiting and paints it.
void ShowMessageWindow(const std::string& caption, const std::string& text);
// Unloads frmMessage (nothing when it is not loaded).
void HideMessageWindow();
// The loaded message window, or nullptr.
frmMessage* MessageWindow();
