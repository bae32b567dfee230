// The table view frmTableView: the folders of the current view as a scrollable text table (columns of a
// "TABLE" definition), or the image fields of the screen with the current folder's image names; a row
// chosen ends it with the folder's record number in gResult.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "folderdata/report.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QFrame;

constexpr int kTableRows = 13;      // row boxes
constexpr int kTableShown = 48;     // characters a row box shows
constexpr int kTwipsPerPixel = 15;

class frmTableView : public QDialog {
    Q_OBJECT
public:
    explicit frmTableView(QWidget* parent = nullptr);
    QLabel* lblTableCaption = nullptr;
    std::array<QLineEdit*, kTableRows> txtTable{};
    std::vector<QFrame*> Sep, CapSep;
    QScrollBar *HScroll1 = nullptr, *VScroll1 = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;
    QWidget* picKeys = nullptr;  // hidden; takes the keys

    void Form_Load();
    void LoadTableColumns();
    void FillTableRows(long skip);
    void FillImageNameRows(long skip);
    void ShowRows();
    void SelectRow(int row);  // 1..13, 0 none
    void KeyDown(int keyCode);
    void cmdOK_Click();
    void cmdCancel_Click();
    void HScroll1_Change();
    void VScroll1_Change();

    // What the form holds, for its callers and tests.
    const std::vector<std::string>& rows() const { return rows_; }
    const std::vector<int>& boundaries() const { return boundaries_; }
    const std::string& captionText() const { return caption_; }
    int firstCharacter() const { return firstChar_; }
    int selectedRow() const { return selected_; }
    int rowsLoaded() const { return static_cast<int>(rows_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    bool folders() const { return folders_; }
    void placeSeparators();
    void endWithRow(int row);
    bool folders_ = true;
    bool reported_ = false;  // "DataBase Not Valid" shown in this view
    std::vector<ReportColumn> columns_;
    std::vector<std::string> rows_;
    std::vector<std::int32_t> rowFolders_;
    std::vector<int> boundaries_;
    std::string caption_;
    int firstChar_ = 1, firstBoundary_ = 1, selected_ = 0, hPrevious_ = 1, imageFields_ = 0;
};

// Shows frmTableView modally (gDefinitionType "TABLE": the folders of the current definitions row;
// otherwise the image names).
void ShowTableView();
// View > By Table.
void ViewByTable();
