#pragma once

#include <QString>
#include <array>

class QTextDocument;

namespace platform {
class Browser;
class Dialogs;
}

// The help topics, the about text and the program's web pages.
namespace help {

// The one table of help topics. The first eight have their labels in the help panel at the
// places given (in twips); the others have none (left and top 0) and are chosen from the
// panel's list of more topics. Each file lies in the data folder, made from the source of the
// same name in tools/content/help.
struct Topic
{
    const char *caption;
    int left;
    int top;
    const char *file;
};

inline constexpr std::size_t labelledTopics = 8;

inline constexpr std::array<Topic, 18> topics = {{
    {"Book Mark", 720, 720, "bookmark.txt"},
    {"Search", 720, 1200, "search.txt"},
    {"Notes", 720, 1680, "notes.txt"},
    {"Pictures", 720, 2160, "pictures.txt"},
    {"Concordance", 2880, 1680, "concordance.txt"},
    {"Dictionary", 2880, 720, "dictionary.txt"},
    {"Trivia", 2880, 1200, "trivia.txt"},
    {"Paint", 2880, 2160, "paint.txt"},
    {"The Main Window", 0, 0, "mainwindow.txt"},
    {"Bible Stories", 0, 0, "stories.txt"},
    {"Fonts", 0, 0, "fonts.txt"},
    {"Print Page", 0, 0, "printpage.txt"},
    {"Getting Around", 0, 0, "goto.txt"},
    {"Text Size and Colours", 0, 0, "view.txt"},
    {"Copying", 0, 0, "copying.txt"},
    {"Printing and Exporting", 0, 0, "printing.txt"},
    {"Read Aloud", 0, 0, "readaloud.txt"},
    {"Compare Versions", 0, 0, "compare.txt"},
}};

// Loads topic `index` from the data folder into the document. False, with the document as it
// was, for an index outside the table or a file that cannot be read.
bool loadTopic(int index, const QString &dataFolder, QTextDocument &document);

// The program's version number, "2.0".
QString versionNumber();
// Shown by Help > About and as the help panel's text before a topic is chosen; it names the
// version.
QString aboutText();
// The About box: the about text with the program's title.
void showAbout(platform::Dialogs &dialogs);

// The program's web addresses. A table entry is either a full address or the name of a page
// shipped in the data folder, which opens as a file address.
struct WebAddresses
{
    QString programPage; // Internet > Veltara
    QString mainPage;    // Internet > My Main Page
    QString defaultPage; // stands in for an address the browser should not be given
};
WebAddresses webAddresses(const QString &dataFolder);

// Hands the address to the browser. An address that is neither a web address ("http...", in
// any letter case) nor a file address is replaced by the default page. True when the browser
// started.
bool OpenBrowser(platform::Browser &browser, const QString &address, const WebAddresses &addresses);

// Internet > Veltara and Internet > My Main Page. When no browser can be started the user is
// told so, with the address it tried to open.
enum class WebPage { Program, Main };
void openWebPage(platform::Browser &browser, platform::Dialogs &dialogs, const QString &dataFolder, WebPage page);

} // namespace help
