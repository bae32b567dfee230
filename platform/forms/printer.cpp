// The printer object on Qt's print support: QPrinter (the default printer or a PDF file) and QPainter,
// Liberation Mono scaled so that the layout's characters fill the printable width and its lines the
// printable height; each character sits in its own cell so columns line up in any viewer.
#include "platform/forms/printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>

#include "platform/dosfs/dosfs.h"
#include "platform/profile/profile.h"

namespace forms {

// Prints lines of text on a grid of equal cells, one job at a time. printAt, printEmptyLine and
// newPage all go through open, which sets up the device, painter and font on the first call and
// afterwards only repeats whether the job is healthy. The painter's existence marks a job as
// begun, even one that failed, so later calls do nothing until endDoc clears it. The error text
// and page count outlive endDoc and are reset by the next open.
struct Printer::Job {
    int characters = 80, lines = 60;
    std::unique_ptr<QPrinter> device;
    std::unique_ptr<QPainter> painter;
    QFont font;
    double cellWidth = 0, cellHeight = 0, ascent = 0;
    int line = 0, pages = 0;
    bool pageBreak = false;  // the next line starts a new sheet
    bool failed = false;
    std::string error;
};

std::string printPdfFile() {
    const std::string value =
        profile::GetPrivateProfileString("Print", "PdfFile", "", 1024, dosfs::configFile());
    if (value.empty()) return {};
    return dosfs::hostPath(value);
}

Printer::Printer() : job_(new Job) {}
// A job still open is finished here without endDoc, so its outcome is not reported.
Printer::~Printer() {
    if (job_->painter && job_->painter->isActive()) job_->painter->end();
    delete job_;
}

void Printer::setLayout(int charactersPerLine, int linesPerPage) {
    // The cell and font sizes are computed once in open, so a change during a job would not match
    // them.
    if (printing()) return;
    job_->characters = std::max(1, charactersPerLine);
    job_->lines = std::max(1, linesPerPage);
}

bool Printer::printing() const { return job_->painter != nullptr; }
const std::string& Printer::error() const { return job_->error; }
int Printer::pageCount() const { return job_->pages; }

bool Printer::open() {
    if (job_->painter) return !job_->failed;
    job_->error.clear();
    job_->failed = false;
    job_->line = 0;
    // A fresh device already stands on its first sheet; startLine counts only the further ones.
    job_->pages = 1;
    job_->pageBreak = false;
    job_->device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const std::string pdf = printPdfFile();
    if (!pdf.empty()) {
        job_->device->setOutputFormat(QPrinter::PdfFormat);
        job_->device->setOutputFileName(QString::fromStdString(pdf));
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        job_->failed = true;
        job_->error = "No printer is installed";
    } else {
        job_->device->setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    }
    // Created on failure too: it stops the next line from retrying the job and lets endDoc report
    // the failure.
    job_->painter = std::make_unique<QPainter>();
    if (!job_->failed && !job_->painter->begin(job_->device.get())) {
        job_->failed = true;
        job_->error = pdf.empty() ? "The printer refused the job" : "Cannot write " + pdf;
    }
    if (job_->failed) return false;
    const QRectF page = job_->device->pageLayout().paintRectPixels(job_->device->resolution());
    job_->cellWidth = page.width() / job_->characters;
    job_->cellHeight = page.height() / job_->lines;
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(100);
    const QFontMetricsF probe(font, job_->device.get());
    // The tighter direction decides. If M is 60 wide and the font 115 high at 100 pixels, a cell
    // of 30 by 69 gives min(0.5, 0.6), so the font becomes 50 pixels.
    const double scale = std::min(job_->cellWidth / std::max(1.0, probe.horizontalAdvance(QLatin1Char('M'))),
                                  job_->cellHeight / std::max(1.0, probe.height()));
    font.setPixelSize(std::max(1, static_cast<int>(100 * scale)));
    job_->font = font;
    job_->ascent = QFontMetricsF(font, job_->device.get()).ascent();
    job_->painter->setFont(font);
    job_->painter->setPen(Qt::black);
    return true;
}

// A page begun by newPage (or by a full page) gets its sheet at its first line, so a job ending
// with newPage leaves no empty sheet.
bool Printer::startLine() {
    if (!open()) return false;
    // With 60 lines, indexes 0 to 59 fit; the next line makes newPage set the flag and the index
    // back to 0, and the break follows at once.
    if (job_->line >= job_->lines) newPage();
    // Repeated newPage calls set the same flag, so they produce a single break.
    if (job_->pageBreak) {
        job_->pageBreak = false;
        if (!job_->device->newPage()) {
            job_->failed = true;
            job_->error = "The printer refused a new page";
            return false;
        }
        ++job_->pages;
    }
    return !job_->failed;
}

void Printer::printAt(int column, const std::string& text) {
    if (!startLine()) return;
    // Latin-1 turns each byte into one character, which keeps the index below equal to the column
    // offset.
    const QString line = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // drawText positions the baseline, not the top, hence the added ascent.
    const double y = job_->line * job_->cellHeight + job_->ascent;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char(' ')) continue;
        // Column 5 and index 2 give 4 + 2 = 6 cells from the left edge; columns below 1 count as
        // 1. Nothing wraps, so long text runs past the last cell.
        const double x = (std::max(1, column) - 1 + static_cast<double>(i)) * job_->cellWidth;
        job_->painter->drawText(QPointF(x, y), QString(line[i]));
    }
    ++job_->line;
}

void Printer::printEmptyLine() {
    if (!startLine()) return;
    ++job_->line;
}

void Printer::newPage() {
    if (!open()) return;
    job_->pageBreak = true;
    job_->line = 0;
}

bool Printer::endDoc() {
    if (!job_->painter) {
        // Nothing was printed: no job, no failure.
        const bool ok = !job_->failed;
        job_->failed = false;
        return ok;
    }
    bool ok = !job_->failed;
    // A job that failed to open has an inactive painter and skips this, keeping its first error.
    if (job_->painter->isActive() && !job_->painter->end()) {
        ok = false;
        if (job_->error.empty()) job_->error = "The printer could not finish the job";
    }
    if (ok && job_->device->printerState() == QPrinter::Error) {
        ok = false;
        job_->error = "The printer reported an error";
    }
    // The painter draws on the device, so it must go first.
    job_->painter.reset();
    job_->device.reset();
    job_->failed = false;
    return ok;
}

Printer& printer() {
    static Printer p;
    return p;
}

}  // namespace forms
