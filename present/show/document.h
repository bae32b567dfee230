// The document window frmDocument: a text file shown read-only over the rectangle of a Document Window
// object, closed with OK. The caller sets gDocumentFile and makes the window object current.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

// Path of the text file the document window shows, set by its caller.
extern std::string gDocumentFile;

class frmDocument : public QDialog {
    Q_OBJECT
public:
    frmDocument();
    QPlainTextEdit* txtDocument = nullptr;
    QPushButton* cmdOK = nullptr;

    // Places the window over the current object (the Document Window), captions it and reads the file.
    void Form_Load();
    void cmdOK_Click();
    // The text as read: every line followed by CR LF.
    const std::string& documentText() const { return text_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::string text_;
};

// Shows the document window modally; gDocumentFile names the file, the current object places it.
void ShowDocumentWindow();

