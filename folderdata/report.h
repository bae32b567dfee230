// Reports: the column descriptions of a "PRN" row, the rows of a page formatted from the folder
// view, printing the pages through the printer object, the "Report Format" and "Select Print Option"
// dialogs, and File > Print with its screen and image-field choices.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xbase/kit.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// One printed column: the folder column, its order, width (0: the folder column's), caption, picture.
struct ReportColumn {
    Field4 column = 0;
    int order = 0;
    int width = 0;
    std::string caption;
    std::string picture;
};
extern std::vector<ReportColumn> gReportColumns;

// The rows and title line of the page FormatReportRows filled.
struct ReportPage {
    std::vector<std::string> rows;
    std::string title;
};
extern ReportPage gReportPage;

// "order,width" (or "order" alone, width 0), each read as a rounded number.
void ParseColumnSpec(const std::string& text, int& order, int& width);
// The columns of the current definitions row, sorted by order (equal orders in field order). A data
// field without a definitions column ends the list there with "ERROR:  DataBase Not Valid", shown only
// while reported is false (it is then set).
void LoadReportColumns(bool& reported);
// The rows of one page from the folder skip + 1 of the view, each cut to width: 1 when the page was
// filled and folders remain, else 0.
int FormatReportRows(long skip, int rowsPerPage, int width);
// Prints the report of the current definitions row; the folder stays where it was.
void PrintReportPages();
// Prints the report of that definitions row, or (0) of the one the user chooses.
void PrintReport(std::int32_t reportRec);
void PrintScreen();
void PrintImageField();
// File > Print: the print options, then the report, screen or image-field printing.
void PrintFile();

class frmReportInfo : public QDialog {
    Q_OBJECT
public:
    // newReport: the boxes get the defaults of a new report instead of the row's values.
    explicit frmReportInfo(bool newReport, QWidget* parent = nullptr);
    std::array<QLineEdit*, 5> txtHeader{};
    std::array<QLineEdit*, 3> txtFooter{};
    QLineEdit *txtTopMargin = nullptr, *txtBottomMargin = nullptr, *txtLeftMargin = nullptr,
              *txtRightMargin = nullptr, *txtLines = nullptr, *txtSpaces = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;
    void Form_Load(bool newReport);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;
};
void ShowReportInfo(bool newReport);

class frmPrintOpt : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintOpt(QWidget* parent = nullptr);
    QRadioButton *optReport = nullptr, *optScreen = nullptr, *optImage = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;
};
void ShowPrintOptions();
