// The Goto button dialog: destination file, folder and screen with their lists (refilled when the file
// changes, the folder list paged), the transition, the time-out, the bookmark option, and a link list
// of the destination screen's buttons.
#pragma once

#include "editor/dialogs/buttondialog.h"

extern const ButtonFormRow kGotoButtonForm;

// Fills cboLinkButton with the buttons of the destination screen (from the three boxes while the
// dialog is shown, else from the current object), keeping the text shown.
void ListDestinationButtons(QWidget& dialog);

class frmGotoButton : public ButtonDialog {
public:
    frmGotoButton();

    void fillLinkButtons() override;

    QComboBox *cboGotoFile = nullptr, *cboGotoFolder = nullptr, *cboGotoScreen = nullptr;

protected:
    void addKindControls(QBoxLayout& into) override;
    void Form_Load() override;
    void saveKind() override;

private:
    void cboGotoFile_LostFocus();
    void cboGotoFolder_Click(int index);
    void cmdIcons_Click();
    // The folder list from page start of source (empty: the open file through the view).
    bool fillFolderPage(const std::string& source, long start);
    void fillScreenList(int count);
    void clearKeepingText(QComboBox& combo);

    std::string fileOnFocus_;    // the file text when the file box gained the focus
    bool refilling_ = false;     // the folder and screen lists are being refilled
    long pageStart_ = 1;         // first folder of the page shown (view position, or record of another file)
    std::string pageSource_;     // whose folders the list pages: empty for the open file
};
