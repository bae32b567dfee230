// The help window and the help calls: a help file name maps to its folder of HTML pages, the window
// shows the asked page in a QTextBrowser beside a list of all pages that the search box filters.
#include "platform/help/help.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/dosfs/dosfs.h"

namespace help {
namespace {

// Shows HTML help pages in a single Qt window that later calls reuse. WinHelp turns a help file
// name and a command into a page path, stops if that page does not exist, and creates the window
// when there is none. It then has load fill the page list and open show the page. gWindow is a
// QPointer, which turns null once the closed window has been deleted, so callers test it before
// use.
QString titleOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QFileInfo(file).baseName();
    // Only the first 8192 bytes are searched, so a title further down is not found and the file's
    // base name is used instead.
    QString text = QString::fromUtf8(f.read(8192));
    QRegularExpression re("<title>(.*?)</title>", QRegularExpression::CaseInsensitiveOption |
                                                      QRegularExpression::DotMatchesEverythingOption);
    auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).trimmed() : QFileInfo(file).baseName();
}

class HelpWindow : public QWidget {
public:
    // Qt::Window makes this a window of its own even with an owner as parent; the owner still
    // deletes it along with its other children.
    explicit HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
        setObjectName("HelpWindow");
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QHBoxLayout(this);
        auto* side = new QVBoxLayout;
        search = new QLineEdit(this);
        search->setObjectName("search");
        search->setPlaceholderText("Search for help on...");
        pages = new QListWidget(this);
        pages->setObjectName("pages");
        side->addWidget(search);
        side->addWidget(pages);
        layout->addLayout(side, 1);
        browser = new QTextBrowser(this);
        browser->setObjectName("browser");
        browser->setOpenLinks(true);
        layout->addWidget(browser, 3);
        resize(760, 520);
        QObject::connect(search, &QLineEdit::textChanged, this, [this](const QString& t) { filter(t); });
        // Return opens the topmost page that the filter left visible, and does nothing when all
        // are hidden.
        QObject::connect(search, &QLineEdit::returnPressed, this, [this] {
            for (int i = 0; i < pages->count(); ++i)
                if (!pages->item(i)->isHidden()) return open(pages->item(i)->data(Qt::UserRole).toString());
        });
        QObject::connect(pages, &QListWidget::itemActivated, this,
                         [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); });
        // A clicked link changes the page inside the browser without going through open, so the
        // window title has to follow here too.
        QObject::connect(browser, &QTextBrowser::sourceChanged, this,
                         [this](const QUrl&) { setWindowTitle(browser->documentTitle()); });
    }
    void load(const QString& folderPath) {
        // The list is read once per folder; a page added later appears only after another folder
        // was loaded or the window was created anew.
        if (folderPath == folder) return;
        folder = folderPath;
        pages->clear();
        QDir dir(folder);
        for (const QString& name : dir.entryList({"*.html", "*.htm"}, QDir::Files, QDir::Name)) {
            // Passing the list as parent also adds the item to it. The path is kept in the item
            // because the row shows only the title.
            auto* item = new QListWidgetItem(titleOf(dir.filePath(name)), pages);
            item->setData(Qt::UserRole, dir.filePath(name));
        }
        // The files were read in name order; this puts them in order of title.
        pages->sortItems();
    }
    void open(const QString& file) {
        browser->setSource(QUrl::fromLocalFile(file));
        setWindowTitle(browser->documentTitle());
    }
    void filter(const QString& text) {
        // An empty text is contained in every title, so clearing the search shows all pages again.
        for (int i = 0; i < pages->count(); ++i)
            pages->item(i)->setHidden(!pages->item(i)->text().contains(text, Qt::CaseInsensitive));
    }
    QLineEdit* search = nullptr;
    QListWidget* pages = nullptr;
    QTextBrowser* browser = nullptr;
    QString folder;
};

QPointer<HelpWindow> gWindow;

}  // namespace

std::string pagesFolder(std::string_view helpFile) {
    std::string host = dosfs::hostPath(helpFile);
    QFileInfo info(QString::fromStdString(host));
    // Only the last suffix is dropped and only the name is put in lower case: APP.HLP in folder
    // Prog gives Prog/help/app.
    return (info.path() + "/help/" + info.completeBaseName().toLower()).toStdString();
}

std::string pagePath(std::string_view helpFile, unsigned command, unsigned long data) {
    std::string page;
    // Only this command uses data: 121 gives topic121.html. An unknown command yields an empty
    // path, which WinHelp treats as failure.
    if (command == HELP_CONTEXT) page = "topic" + std::to_string(data) + ".html";
    else if (command == HELP_INDEX || command == HELP_PARTIALKEY) page = "index.html";
    else return std::string();
    return pagesFolder(helpFile) + "/" + page;
}

bool WinHelp(QWidget* owner, std::string_view helpFile, unsigned command, unsigned long data) {
    // Quitting comes before the page lookup, so it needs no valid help file, and it succeeds even
    // when no window is open.
    if (command == HELP_QUIT) {
        if (gWindow) gWindow->close();
        return true;
    }
    std::string page = pagePath(helpFile, command, data);
    if (page.empty() || !QFileInfo::exists(QString::fromStdString(page))) return false;
    // The owner counts only when the window is created; a later call with another owner reuses the
    // window as it is.
    if (!gWindow) gWindow = new HelpWindow(owner);
    gWindow->load(QString::fromStdString(pagesFolder(helpFile)));
    gWindow->open(QString::fromStdString(page));
    // Clearing a filled search box fires textChanged, which unhides the pages an earlier search
    // had hidden.
    gWindow->search->clear();
    gWindow->show();
    gWindow->raise();
    gWindow->activateWindow();
    if (command == HELP_PARTIALKEY) gWindow->search->setFocus();
    return true;
}

// A closed window can exist until Qt carries out its deletion, so the pointer alone does not tell
// whether it is open.
bool helpWindowOpen() { return gWindow && gWindow->isVisible(); }

std::string currentPageUrl() { return gWindow ? gWindow->browser->source().toString().toStdString() : std::string(); }

std::string currentPageTitle() { return gWindow ? gWindow->browser->documentTitle().toStdString() : std::string(); }

}  // namespace help
