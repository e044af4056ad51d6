/*
 * Loads help topics by table index, builds the about text and opens the program's web pages. Table
 * entries become addresses through resolveAddress(), webAddresses() gathers them for one data
 * folder, and openWebPage() picks one and hands it on with the whole set, since OpenBrowser()
 * needs the default page as its fallback. Nothing is cached: addresses and topic paths are worked
 * out again on each call.
 */
#include "helptopics.h"
#include "platform/programtitle.h"

#include "platform/richtext.h"
#include "platform/services.h"
#include "platform/textfile.h"

#include <QUrl>

namespace help {

namespace {

// The one table of addresses: replace an entry by a real address ("https://...") once the
// program has a public page.
struct AddressEntry
{
    const char *programPage;
    const char *mainPage;
    const char *defaultPage;
};
constexpr AddressEntry addressTable = {"veltara.html", "author.html", "author.html"};

QString resolveAddress(const char *entry, const QString &dataFolder)
{
    // An entry holding "://" passes unchanged. "veltara.html" has none, so it becomes a "file:"
    // address in the data folder, a form OpenBrowser() lets through.
    const QString text = QString::fromUtf8(entry);
    if (text.contains(QStringLiteral("://")))
        return text;
    return QUrl::fromLocalFile(platform::resolvePath(dataFolder, text)).toString();
}

} // namespace

bool loadTopic(int index, const QString &dataFolder, QTextDocument &document)
{
    // Valid indexes run from 0 to 17. The test must come before the cast to size_t below, which
    // would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(topics.size()))
        return false;
    const QString path = platform::resolvePath(dataFolder, QString::fromUtf8(topics[static_cast<size_t>(index)].file));
    return platform::loadRichTextFile(path, document);
}

QString versionNumber()
{
    return QStringLiteral(VELTARA_VERSION);
}

QString aboutText()
{
    // arg() runs on the first literal only, before the rest is joined on, so a percent sign added
    // to the later text would not be taken for a placeholder.
    return QStringLiteral("Veltara 2, version %1\n\n").arg(versionNumber()) + QStringLiteral(
        "A Bible reader and study program: the King James Version and the World English Bible, "
        "with search, a concordance, a dictionary of old words, bookmarks, notes, pictures, "
        "a paint window and a trivia quiz.\n\n"
        "Both Bible texts are in the public domain. Choose a topic above, or one of More topics "
        "below, for help on each part of the program, and see the Internet menu for the program's "
        "page and its credits.");
}

void showAbout(platform::Dialogs &dialogs)
{
    dialogs.message(aboutText(), platform::programTitle);
}

WebAddresses webAddresses(const QString &dataFolder)
{
    return {resolveAddress(addressTable.programPage, dataFolder), resolveAddress(addressTable.mainPage, dataFolder),
            resolveAddress(addressTable.defaultPage, dataFolder)};
}

bool OpenBrowser(platform::Browser &browser, const QString &address, const WebAddresses &addresses)
{
    // "https" addresses pass by the same prefix.
    const bool web = address.startsWith(QStringLiteral("http"), Qt::CaseInsensitive);
    const bool file = address.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive);
    return browser.open(web || file ? address : addresses.defaultPage);
}

void openWebPage(platform::Browser &browser, platform::Dialogs &dialogs, const QString &dataFolder, WebPage page)
{
    const WebAddresses addresses = webAddresses(dataFolder);
    const QString address = page == WebPage::Program ? addresses.programPage : addresses.mainPage;
    if (!OpenBrowser(browser, address, addresses))
        dialogs.message(QStringLiteral("No web browser could be started to open the page %1.").arg(address), platform::programTitle);
}

} // namespace help
