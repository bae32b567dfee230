// Reports: column descriptions, the rows of a page (page ends, the count line, empty cells, order
// and width), the report printed into a PDF and read back by pdftotext, the refused job, the layout
// without room, "DataBase Not Valid" once a job, and the "Report Format" dialog.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/fileutil.h"
#include "core/base/globals.h"
#include "core/fileset.h"
#include "folderdata/folderdata.h"
#include "folderdata/frmViewSelect.h"
#include "folderdata/report.h"
#include "folderdata_fixture.h"
#include "platform/dosfs/dosfs.h"
#include "testsupport/command_output.h"
#include "testsupport/modal_answer.h"
#include "testsupport/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using testsupport::answerNextModal;

// Follows a report from its column descriptions to the printed pages and the dialogs that start
// it. A definition row supplies each data field's order and width, LoadReportColumns turns them
// into gReportColumns, and FormatReportRows fills gReportPage from the current view. Whole jobs
// are printed into a PDF and read back with external tools. The steps share the current rows of
// the definitions and folders tables, so a test selects its definition row before loading columns.
TEST(ParseColumnSpec, OrderCommaWidth) {
    const struct {
        const char* text;
        // Order comes first, then width, each 0 when missing or unreadable. Fractions round to the
        // nearest whole number, so "2.6,4.4" gives 3 and 4, and a third part is ignored.
        int order, width;
    } cases[] = {{"2,10", 2, 10}, {"1", 1, 0},   {"0,5", 0, 5},   {" 3 , 7 ", 3, 7}, {"abc", 0, 0},
                 {"2.6,4.4", 3, 4}, {",", 0, 0}, {"", 0, 0},      {"4,", 4, 0},      {"1,2,3", 1, 2}};
    for (const auto& c : cases) {
        // Starting at -1 shows that both results are set even for empty text.
        int order = -1, width = -1;
        ParseColumnSpec(c.text, order, width);
        EXPECT_EQ(order, c.order) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
    }
}

// Adds a filled file set and ways to read a page back, either from gReportPage directly or from
// the PDF of a print job.
class ReportTest : public FolderDataTest {
protected:
    void SetUp() override {
        FolderDataTest::SetUp();
        BuildFileSet();
    }
    // Rows of the current page without their trailing blanks.
    std::vector<std::string> PageRows() {
        // Works on copies, so the page keeps its padding for tests that compare whole cells.
        std::vector<std::string> rows;
        for (std::string r : gReportPage.rows) {
            while (!r.empty() && r.back() == ' ') r.pop_back();
            rows.push_back(r);
        }
        return rows;
    }
    void UsePdf(const fs::path& pdf) {
        const fs::path ini = dir / "corvane.ini";
        // The temporary stream closes at the end of this statement, so the settings are on disk
        // before the variable names the file.
        std::ofstream(ini) << "[Print]\nPdfFile=" << pdf.string() << "\n";
        env_ = std::make_unique<ScopedEnv>("CORVANE_INI", ini.string());
    }
    std::string PdfText(const fs::path& pdf) {
        const fs::path txt = dir / "out.txt";
        const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
        // A failed conversion returns a marker instead of text, so the later comparison fails and
        // prints the cause.
        if (std::system(command.c_str()) != 0) return "<pdftotext failed>";
        std::stringstream s;
        s << std::ifstream(txt).rdbuf();
        return s.str();
    }
    static std::string Run(const std::string& command) { return testsupport::CommandOutput(command); }
    std::unique_ptr<ScopedEnv> env_;
};

// Leaving out amount 42 gives 11 folders: 10 fill the first page, the second holds one, a blank
// row and the count. Exactly 10 folders fill their page, which leaves no row for the count line.
// One folder takes the first row and the count the third.
TEST_F(ReportTest, PagesEndOnTheRowCountAndTheLastShowsTheCount) {
    d4go(gDEF.table, AddDefinition("PRN", "R", {{kNameField, "1,10"}}));
    bool reported = false;
    LoadReportColumns(reported);
    ASSERT_EQ(gReportColumns.size(), 1u);
    struct Case {
        const char* query;
        // 1 while folders remain for another page, 0 on the last.
        std::vector<int> results;        // FormatReportRows of each page
        std::vector<std::size_t> filled; // rows with a folder
        const char* countLine;           // on the last page, "" for none
    };
    const Case cases[] = {
        {"F2<>42", {1, 0}, {10, 1}, "*** Folders Printed = 11"},
        {"F2<>42 .AND. F2<>1000", {0}, {10}, ""},
        {"F2=42", {0}, {1}, "*** Folders Printed = 1"},
    };
    for (const Case& c : cases) {
        // A negative result means the query was not accepted.
        ASSERT_GE(relate4query_set(gFolderView, c.query), 0);
        long printed = 0;
        for (std::size_t page = 0; page < c.results.size(); ++page) {
            EXPECT_EQ(FormatReportRows(printed, 10, 70), c.results[page]) << c.query << " page " << page + 1;
            const std::vector<std::string> rows = PageRows();
            ASSERT_EQ(rows.size(), 10u);
            for (std::size_t i = 0; i < c.filled[page]; ++i) EXPECT_FALSE(rows[i].empty()) << c.query << " row " << i;
            const bool last = page + 1 == c.results.size();
            if (last && *c.countLine) {
                EXPECT_EQ(rows[c.filled[page]], "") << c.query;
                EXPECT_EQ(rows[c.filled[page] + 1], c.countLine) << c.query;
            } else if (c.filled[page] < rows.size()) {
                EXPECT_EQ(rows[c.filled[page]], "") << c.query;
            }
            // The running total goes into the next call and into its count line: 10 before the
            // second page plus 1 on it makes 11.
            printed += 10;
        }
    }
    // The query stays on the view until replaced, so it is cleared for whatever reads the view
    // next.
    relate4query_set(gFolderView, "");
}

TEST_F(ReportTest, ColumnsFollowOrderAndWidthWithEmptyCellsKept) {
    // Column descriptions 2,10 and 1 and 0,5: Amount first at its column width, Name second cut to 10, Born not.
    d4go(gDEF.table, AddDefinition("PRN", "R", {{kNameField, "2,10"}, {kAmountField, "1"}, {kBornField, "0,5"}}));
    bool reported = false;
    LoadReportColumns(reported);
    ASSERT_GE(relate4query_set(gFolderView, "F2=100 .OR. F2=1000"), 0);
    FormatReportRows(0, 10, 70);
    // A cell is its width plus one blank: Amount takes 10 + 1 characters, Name 10 + 1 after the
    // bar. Order 0 leaves Born out altogether.
    EXPECT_EQ(gReportPage.title, "Amount     |Name       ");
    EXPECT_EQ(gReportPage.rows[0], "100.00     |Ann        ");
    EXPECT_EQ(gReportPage.rows[1], "1000.00    |Zed        ");
    // A shorter line loses the columns that do not fit, the title too.
    FormatReportRows(0, 10, 15);
    EXPECT_EQ(gReportPage.title, "Amount     ");
    EXPECT_EQ(gReportPage.rows[0], "100.00     ");
    // A blank first value keeps its cell and the separator after it.
    d4go(gDEF.table, AddDefinition("PRN", "B", {{kBornField, "1"}, {kNameField, "2,6"}}));
    LoadReportColumns(reported);
    ASSERT_GE(relate4query_set(gFolderView, "F2=0 .OR. F2=42"), 0);
    FormatReportRows(0, 10, 70);
    // Folder 6 has no date, so its cell is 8 + 1 blanks. Without them the name would slide under
    // the wrong title.
    EXPECT_EQ(gReportPage.rows[0], "         |anna   ");
    EXPECT_EQ(gReportPage.rows[1], "05/05/50 |Dana   ");
    EXPECT_EQ(gReportColumns.size(), 2u) << "a report after one with more columns has only its own";
    relate4query_set(gFolderView, "");
}

// The fields come in object order with orders 2, 1 and 3, so the captions show that sorting took
// place despite the field that has no column in the definition.
TEST_F(ReportTest, MissingDefinitionColumnIsReportedOnceAndTheOthersStaySorted) {
    d4go(gDEF.table, AddDefinition("PRN", "R", {{kNameField, "2"}, {kAmountField, "1"}, {kBornField, "3"}},
                                   /*lines*/ 16, 60, 0, 0, 1, 1));
    // Added after the definitions table was opened, with an object number that table has no column
    // for.
    AddLaterField(4);
    UsePdf(dir / "r.pdf");
    PrintReportPages();  // 16 lines hold 11 rows a page: two pages
    int shown = 0;
    // The comparison adds 1 for each match. With two pages printed, a message repeated for each
    // page would make the sum 2.
    for (const Question& q : prompter.asked) shown += q.prompt == "ERROR:  DataBase Not Valid";
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(gReportColumns.size(), 3u);
    EXPECT_EQ(gReportColumns[0].caption, "Amount");
    EXPECT_EQ(gReportColumns[1].caption, "Name");
    EXPECT_EQ(gReportColumns[2].caption, "Born");
}

TEST_F(ReportTest, PrintedReportReadsBackFromThePdf) {
    const long rec = AddDefinition("PRN", "LIST", {{kNameField, "1,12"}, {kAmountField, "2"}}, 23, 80, 2, 2, 5, 5);
    d4go(gDEF.table, rec);
    f4assign(gDEF.dbHddr1, "Folder List");
    f4assign(gDEF.dbHddr3, "Second Quarter");
    f4assign(gDEF.dbFtr1, "End of Page");
    d4flush(gDEF.table);
    const fs::path pdf = dir / "report.pdf";
    UsePdf(pdf);
    // A folder other than the first shows that the walk over the view puts the record back, not
    // merely to the top.
    d4go(gDBF.table, 7);
    PrintReport(rec);
    EXPECT_EQ(d4recno(gDBF.table), 7) << "the folder stays where it was";
    EXPECT_TRUE(gCancelled);
    ASSERT_TRUE(fs::exists(pdf)) << "no PDF written";
    // Two sheets, none left blank by the new page after the last.
    const std::string info = Run("pdfinfo '" + pdf.string() + "'");
    // The page count comes from pdfinfo because the text split below drops empty pages at the end
    // and would hide a blank last sheet. Adding 6 skips the word "Pages:", and atoi passes over
    // the blanks after it.
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + pagesAt + 6), 2) << info;
    const std::string text = PdfText(pdf);
    // Pages at form feeds; lines without the blank ones, runs of blanks as one (pdftotext spaces them
    // by measure).
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    // Adds a blank only when the last character kept is not one, so padded cells compare as "Ann
    // |100.00" whatever spacing the converter chose. Trimming also takes the leading blanks of the
    // name Mary.
    const auto endLine = [&] {
        std::string squeezed;
        for (char ch : TrimBlanks(line))
            if (ch != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += ch;
        if (!squeezed.empty()) pages.back().push_back(squeezed);
        line.clear();
    };
    for (char ch : text) {
        if (ch == '\n') endLine();
        else if (ch == '\f') {
            endLine();
            pages.emplace_back();
        } else line += ch;
    }
    // Takes in a last line that has no newline after it.
    endLine();
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    // 23 lines less 4 of margins hold the 3 header lines (the empty second counts), 1 footer, the title
    // lines and 10 rows: 12 folders on two pages.
    const std::vector<std::string> head = {"Folder List", "Second Quarter", "Name |Amount"};
    const std::vector<std::vector<std::string>> rows = {
        {"Ann |100.00", "Joanne |250.50", "O'Brien |12.50", "Smith |200.00", "Smithers |5.00", "anna |0.00",
         "Bob |-3.25", "Zed |1000.00", "Mary |150.00", "Ann Marie |99.99"},
        {"Carl |100.00", "Dana |42.00", "*** Folders Printed = 12"}};
    ASSERT_EQ(pages.size(), 2u) << text;
    for (std::size_t p = 0; p < 2; ++p) {
        std::vector<std::string> expected = head;
        // The dashes are as long as the longest row of the page (the count line on the last).
        expected.push_back(std::string(p == 0 ? 21 : 24, '-'));
        expected.insert(expected.end(), rows[p].begin(), rows[p].end());
        expected.push_back("End of Page");
        EXPECT_EQ(pages[p], expected) << "page " << p + 1;
    }
}

TEST_F(ReportTest, RefusedJobsAndLayoutsWithoutRoomAreReported) {
    const long rec = AddDefinition("PRN", "R", {{kNameField, "1"}}, 60, 80, 6, 6, 10, 10);
    d4go(gDEF.table, rec);
    // No folder can be created under /proc, even with full rights, so the job cannot open its
    // output.
    UsePdf("/proc/no-such-folder/report.pdf");
    PrintReportPages();
    ASSERT_FALSE(prompter.asked.empty());
    // Compares the start alone, as the rest of the message depends on the system.
    EXPECT_EQ(prompter.asked.back().prompt.rfind("Printer error: ", 0), 0u) << prompter.asked.back().prompt;
    prompter.asked.clear();
    // 17 lines less two margins of 6 leave 5. The 16-line report with no margins gets 11 rows, so
    // 5 lines go to other things and none remain here.
    const long tight = AddDefinition("PRN", "T", {{kNameField, "1"}}, 17, 80, 6, 6, 10, 10);
    d4go(gDEF.table, tight);
    UsePdf(dir / "tight.pdf");
    PrintReportPages();  // 5 usable lines: no room for a row beside the title lines
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].prompt, "ERROR:  The Report Format Leaves no Room for Folder Rows");
    // The layout is checked before any output begins, so the message comes without an empty file.
    EXPECT_FALSE(fs::exists(dir / "tight.pdf"));
}

TEST_F(ReportTest, ReportFormatDefaultsAndLimits) {
    d4go(gDEF.table, AddDefinition("PRN", "R", {}));
    {
        // The answer is set up before the dialog opens, because ShowReportInfo does not return
        // until the dialog closes. The lambda runs while it is open.
        auto answer = answerNextModal<frmReportInfo>([&](frmReportInfo& f) {
            EXPECT_EQ(f.windowTitle(), "Report Format");
            const QLineEdit* numbers[] = {f.txtTopMargin, f.txtBottomMargin, f.txtLeftMargin, f.txtRightMargin, f.txtLines, f.txtSpaces};
            const char* defaults[] = {"6", "6", "10", "10", "60", "80"};
            for (int i = 0; i < 6; ++i) EXPECT_EQ(numbers[i]->text(), defaults[i]);
            for (QLineEdit* h : f.txtHeader) EXPECT_EQ(h->text(), "");
            EXPECT_EQ(f.txtHeader[0]->maxLength(), 70);
            EXPECT_EQ(f.txtLines->maxLength(), 3);
            f.txtHeader[0]->setText("Title");
            f.txtLeftMargin->setText("100");
            f.cmdOK->click();  // refused: a margin above 99
            EXPECT_TRUE(f.isVisible());
            f.txtLeftMargin->setText("12");
            // Three characters that read as 1000, so a limit on the text length alone would not
            // keep the value within 999.
            f.txtSpaces->setText("1e3");
            f.cmdOK->click();  // refused: spaces above 999
            EXPECT_TRUE(f.isVisible());
            f.txtSpaces->setText("132");
            f.cmdOK->click();
        });
        ShowReportInfo(true);
    }
    // Each refused OK left its own message and kept the dialog open; the values below are those of
    // the third, accepted OK.
    EXPECT_TRUE(Asked("Left Margin must be between 0 and 99"));
    EXPECT_TRUE(Asked("Spaces must be between 0 and 999"));
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(f4int(gDEF.dbLtMargin), 12);
    EXPECT_EQ(f4int(gDEF.dbSpaces), 132);
    EXPECT_EQ(f4int(gDEF.dbLines), 60);
    EXPECT_EQ(TrimBlanks(FieldText(gDEF.dbHddr1)), "Title");
    {
        auto answer = answerNextModal<frmReportInfo>([&](frmReportInfo& f) {
            EXPECT_EQ(f.txtHeader[0]->text(), "Title");
            EXPECT_EQ(f.txtSpaces->text(), "132");
            f.cmdCancel->click();
        });
        // Opened with false, the dialog shows the stored row instead of the defaults, so the title
        // and the 132 spaces saved above come back.
        ShowReportInfo(false);
    }
    EXPECT_TRUE(gCancelled);
}

// The list offers definitions of kind PRN alone, so the QSRCH row must not appear and the count is
// 1.
TEST_F(ReportTest, FilePrintReportChoosesTheReportFromTheListAndPrintsIt) {
    AddDefinition("QSRCH", "Not a report", {});
    AddDefinition("PRN", "Names", {{kNameField, "1"}}, 30, 80, 1, 1, 1, 1);
    const fs::path pdf = dir / "chosen.pdf";
    UsePdf(pdf);
    // Both answers wait before PrintFile runs, as it opens the option dialog and then the list
    // within one call. Each is tied to its dialog type.
    auto options = answerNextModal<frmPrintOpt>([](frmPrintOpt& f) {
        f.optReport->setChecked(true);
        f.cmdOK->click();
    });
    auto list = answerNextModal<frmViewSelect>([](frmViewSelect& f) {
        EXPECT_EQ(f.windowTitle(), "Report");
        ASSERT_EQ(f.lstSelect->count(), 1);
        EXPECT_EQ(f.lstSelect->item(0)->text(), "Names");
        f.cmdOK->click();
    });
    PrintFile();
    EXPECT_EQ(gPrintOption, 1);
    EXPECT_EQ(gDefinitionType, "") << "printing ends with no kind in hand";
    ASSERT_TRUE(fs::exists(pdf));
    // With 30 lines and margins of 1 all twelve folders fit on one page, so finding one name is
    // enough to show that rows were printed.
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Smithers"), std::string::npos) << text;
    EXPECT_EQ(ViewIds().size(), 12u) << "choosing a report applies no search";
}

// The fixture's screen has three data fields and no image, so option 3 is stored, then refused
// with a message, and the job counts as cancelled.
TEST_F(ReportTest, PrintOptionsStartOnScreenAndImagePrintingNeedsAnImageField) {
    {
        auto answer = answerNextModal<frmPrintOpt>([](frmPrintOpt& f) {
            EXPECT_EQ(f.windowTitle(), "Select Print Option");
            EXPECT_TRUE(f.optScreen->isChecked());
            f.optImage->setChecked(true);
            f.cmdOK->click();
        });
        PrintFile();
    }
    EXPECT_EQ(gPrintOption, 3);
    EXPECT_TRUE(Asked("There are no image fields on this screen"));
    EXPECT_TRUE(gCancelled);
}

}  // namespace
