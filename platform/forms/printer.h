// The printer object: text printed at a character column line by line, empty lines, new pages and the
// end of the document. A job opens at its first line on the default printer, or as a PDF written to the
// file that corvane.ini [Print] PdfFile names; the font is a fixed-pitch one sized to the layout.
#pragma once

#include <string>

namespace forms {

class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The characters of one line and the lines of one page the font is sized for (set before the first
    // line of a job; 80 and 60 until then).
    void setLayout(int charactersPerLine, int linesPerPage);
    // Prints text from the 1-based character column on the current line, then moves to the next line.
    void printAt(int column, const std::string& text);
    void printEmptyLine();
    void newPage();
    // Ends the job and sends it to the printer (writes the PDF). False when the job could not be
    // opened or finished; error() then says why. A new job may start after it.
    bool endDoc();
    // The job is open (a line was printed since the last endDoc).
    bool printing() const;
    const std::string& error() const;
    // Sheets of the last job (or of the one running).
    int pageCount() const;

    struct Job;

private:
    bool open();
    bool startLine();
    Job* job_;
};

// The program's one printer object.
Printer& printer();
// The PDF file that replaces the system printer: corvane.ini [Print] PdfFile (host or DOS path), "" none.
std::string printPdfFile();

}  // namespace forms
