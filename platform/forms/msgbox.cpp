// MsgBox and the default prompter: message boxes and common dialogs shown as Qt dialogs.
#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <vector>

namespace forms {
namespace {

// Title used by the MsgBox overload without a caption; empty until setMessageCaption is called.
std::string gCaption;

// The low four bits of the flags choose the button set. The order is the one in which the default
// button is counted, and the result is never empty, since unknown values give OK alone; callers
// index into it without checking.
std::vector<int> answersOf(int flags) {
    switch (flags & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

QString buttonText(int answer) {
    switch (answer) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("Cancel");
    case IDABORT: return QStringLiteral("&Abort");
    case IDRETRY: return QStringLiteral("&Retry");
    case IDIGNORE: return QStringLiteral("&Ignore");
    case IDYES: return QStringLiteral("&Yes");
    case IDNO: return QStringLiteral("&No");
    }
    return {};
}

// The role guides where Qt places the button on the platform. The answer is found from the button
// clicked, not from its role, so OK and Yes can share one.
QMessageBox::ButtonRole roleOf(int answer) {
    switch (answer) {
    case IDOK:
    case IDYES: return QMessageBox::YesRole;
    case IDNO: return QMessageBox::NoRole;
    case IDCANCEL: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

// Qt's file dialog filter from "Description|*.A;*.B|...": each pattern in both cases, as DOS
// names match without regard to case.
QString qtFilter(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    // Descriptions and patterns are taken in pairs; a last description without a pattern is
    // dropped. "Pictures|*.Tga;*.bmp" becomes "Pictures (*.Tga *.tga *.TGA *.bmp *.BMP)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            QString t = p.trimmed();
            patterns << t;
            if (t.toLower() != t) patterns << t.toLower();
            if (t.toUpper() != t) patterns << t.toUpper();
        }
        // "*.A;*.a" yields each spelling twice, once as given and once as the other's variant.
        patterns.removeDuplicates();
        out << parts[i].trimmed() + " (" + patterns.join(' ') + ")";
    }
    // Qt separates the filters of a file dialog with two semicolons.
    return out.join(";;");
}

class QtPrompter : public Prompter {
public:
    int messageBox(const std::string& prompt, const std::string& caption, int flags) override {
        // Widgets cannot be created without a QApplication, so a program without one gets the
        // default button's answer at once.
        if (!haveQtWidgets()) return defaultAnswer(flags);
        QMessageBox box;
        box.setWindowTitle(QString::fromStdString(caption));
        box.setText(QString::fromStdString(prompt));
        // These three bits hold the icon, apart from the button set below them and the default
        // button above.
        switch (flags & 0x70) {
        case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        std::vector<int> answers = answersOf(flags);
        std::vector<QPushButton*> buttons;
        // buttons and answers run in parallel: the same index names a button and its result, which
        // the loops below rely on.
        for (int a : answers) buttons.push_back(box.addButton(buttonText(a), roleOf(a)));
        int def = defaultIndex(flags, static_cast<int>(answers.size()));
        box.setDefaultButton(buttons[def]);
        // Escape answers Cancel where there is one, else the only button.
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i] == IDCANCEL || answers.size() == 1) box.setEscapeButton(buttons[i]);
        box.exec();
        for (size_t i = 0; i < answers.size(); ++i)
            if (box.clickedButton() == buttons[i]) return answers[i];
        // Reached when the box ended without one of these buttons recorded as clicked, for example
        // when it was closed by code.
        return answers.size() == 1 ? answers[0] : IDCANCEL;
    }

    int commonDialog(CommonDialogRequest& r) override {
        if (!haveQtWidgets()) return kDialogCancel;
        switch (r.action) {
        case DialogAction::Open:
        case DialogAction::Save: return fileDialog(r);
        case DialogAction::Color: {
            // Red is in the low byte: 0x00FF8000 gives red 0, green 128, blue 255, and the line
            // that stores the answer packs them back in the same order.
            QColor start(r.color & 0xFF, (r.color >> 8) & 0xFF, (r.color >> 16) & 0xFF);
            QColor c = QColorDialog::getColor(start, nullptr, QString::fromStdString(r.dialogTitle));
            // Qt reports a cancelled colour dialog as an invalid colour; r is still untouched at
            // this point.
            if (!c.isValid()) return kDialogCancel;
            r.color = static_cast<std::uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
            return kDialogOk;
        }
        case DialogAction::Font: {
            QFont start(QString::fromStdString(r.fontName));
            // A size of 0 means none was asked for and keeps Qt's default, as setPointSizeF needs
            // a positive value.
            if (r.fontSize > 0) start.setPointSizeF(r.fontSize);
            start.setBold(r.fontBold);
            start.setItalic(r.fontItalic);
            bool ok = false;
            QFont f = QFontDialog::getFont(&ok, start, nullptr, QString::fromStdString(r.dialogTitle));
            if (!ok) return kDialogCancel;
            r.fontName = f.family().toStdString();
            r.fontSize = f.pointSizeF();
            r.fontBold = f.bold();
            r.fontItalic = f.italic();
            r.fontUnderline = f.underline();
            r.fontStrikethru = f.strikeOut();
            return kDialogOk;
        }
        case DialogAction::Print: {
            QPrinter printer;
            printer.setCopyCount(r.copies > 0 ? r.copies : 1);
            // Only a proper range is preset: 3 to 5 is passed on, while 0 to 0 or 5 to 3 leaves
            // the printer without one.
            if (r.fromPage > 0 && r.toPage >= r.fromPage) printer.setFromTo(r.fromPage, r.toPage);
            QPrintDialog dlg(&printer);
            if (r.maxPage > 0) dlg.setMinMax(r.minPage, r.maxPage);
            if (!r.dialogTitle.empty()) dlg.setWindowTitle(QString::fromStdString(r.dialogTitle));
            if (dlg.exec() != QDialog::Accepted) return kDialogCancel;
            r.copies = printer.copyCount();
            // Both page numbers are 0 when no range was set in the dialog, the same as the fields'
            // initial values.
            r.fromPage = printer.fromPage();
            r.toPage = printer.toPage();
            r.printerName = printer.printerName().toStdString();
            return kDialogOk;
        }
        }
        return kDialogCancel;
    }

private:
    // The cast gives null both when there is no application object and when it is a plain
    // QCoreApplication, which has no widgets.
    static bool haveQtWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

    static int fileDialog(CommonDialogRequest& r) {
        QFileDialog dlg(nullptr, QString::fromStdString(r.dialogTitle), QString::fromStdString(r.initDir),
                        qtFilter(r.filter));
        bool save = r.action == DialogAction::Save;
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Only an Open with OFN_FILEMUSTEXIST insists on an existing file; otherwise a name that
        // does not exist yet can be returned.
        dlg.setFileMode(!save && (r.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Qt asks before overwriting unless told not to, so the absence of the flag has to switch
        // the question off.
        if (!(r.flags & OFN_OVERWRITEPROMPT)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (!r.defaultExt.empty()) dlg.setDefaultSuffix(QString::fromStdString(r.defaultExt));
        QStringList filters = dlg.nameFilters();
        // filterIndex counts from 1, so 2 selects filters[1]; a value out of range leaves Qt's own
        // selection.
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
        QString proposed = QString::fromStdString(r.fileName);
        // A pattern such as "*.TGA" is not a file to select, so only a plain name is proposed.
        if (!proposed.isEmpty() && !proposed.contains('*') && !proposed.contains('?')) dlg.selectFile(proposed);
        // Nothing has been written to r before this return, so a cancelled dialog leaves the
        // request as it was.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return kDialogCancel;
        QString chosen = dlg.selectedFiles().first();
        r.fileName = chosen.toStdString();
        r.fileTitle = QFileInfo(chosen).fileName().toStdString();
        // Back to counting from 1; a filter that is not in the list gives indexOf -1 and so 0
        // here.
        r.filterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
        return kDialogOk;
    }

public:
    // Finds the position of the default button among count buttons. MB_DEFBUTTON3 is tested first;
    // on a two-button box it gives 2, which is past the end, so the first button is used. It is
    // public because defaultAnswer, outside the class, shares it.
    static int defaultIndex(int flags, int count) {
        int def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
        return def < count ? def : 0;
    }
};

QtPrompter gQtPrompter;
Prompter* gPrompter = nullptr;

}  // namespace

// Uses the same button list and index as the message box, so the result is what its preselected
// button would return.
int defaultAnswer(int flags) {
    std::vector<int> answers = answersOf(flags);
    return answers[QtPrompter::defaultIndex(flags, static_cast<int>(answers.size()))];
}

int MsgBox(const std::string& prompt, int flags) { return MsgBox(prompt, flags, gCaption); }

int MsgBox(const std::string& prompt, int flags, const std::string& caption) {
    return prompter().messageBox(prompt, caption, flags);
}

void setMessageCaption(const std::string& caption) { gCaption = caption; }
const std::string& messageCaption() { return gCaption; }

// The prompter is not owned and must live for as long as it is installed. nullptr brings back the
// Qt prompter, and the value returned, which may itself be nullptr, can be passed in again to
// restore the earlier state.
Prompter* setPrompter(Prompter* p) {
    Prompter* old = gPrompter;
    gPrompter = p;
    return old;
}

Prompter& prompter() { return gPrompter ? *gPrompter : static_cast<Prompter&>(gQtPrompter); }

int CommonDialog::show(DialogAction a) {
    // The prompter works on a copy of the properties, so whatever it changes before a cancel is
    // thrown away with the copy.
    CommonDialogRequest request = *this;
    request.action = a;
    int result = prompter().commonDialog(request);
    if (result == kDialogOk) static_cast<CommonDialogRequest&>(*this) = request;
    // The kind of dialog is recorded after a cancel too, and it overrides any change the prompter
    // made to the action in the copy.
    action = a;
    return result;
}

}  // namespace forms
