// The help engine: the three help calls of the old desktop open the program's own HTML help pages in
// one help window (a QTextBrowser). A help file "DIR\NAME.HLP" stands for the pages in DIR/help/name/:
// index.html (the contents) and topic<N>.html for context number N.
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace help {

enum Command : unsigned {
    HELP_CONTEXT = 1,       // data: the topic number
    HELP_QUIT = 2,          // closes the help window
    HELP_INDEX = 3,         // the contents page
    HELP_PARTIALKEY = 261,  // the contents page with the search box focused
};

// Opens the help window over owner at the page the command asks for. False when the page does not
// exist (nothing is shown then) or the command is unknown.
bool WinHelp(QWidget* owner, std::string_view helpFile, unsigned command, unsigned long data);

// The host folder of the pages of a help file, and the host path of a page ("index.html", "topic121.html").
std::string pagesFolder(std::string_view helpFile);
std::string pagePath(std::string_view helpFile, unsigned command, unsigned long data);

// The help window, when one is open (for tests): the URL of the page shown, and its title.
bool helpWindowOpen();
std::string currentPageUrl();
std::string currentPageTitle();

}  // namespace help
