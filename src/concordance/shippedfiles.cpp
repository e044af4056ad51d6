/*
 * Makes the data files in one blocking run: a single Builder handles the two versions in turn, Kjv
 * before New, and the bookmark file is written last from the story table. The first failure ends
 * the run with false, and no step here undoes the ones before it.
 */
#include "shippedfiles.h"

#include "builder.h"
#include "platform/records.h"
#include "platform/textfile.h"
#include "text/stories.h"

namespace concordance {

QByteArray storyBookmarks()
{
    // One line per story in the table's order; the chapter goes in as decimal text, so chapter 3
    // becomes "3".
    QByteArray bytes;
    for (const text::Story &story : text::stories()) {
        bytes += platform::recordLine({QString::fromUtf8(story.caption), QString::fromUtf8(story.book),
                                       QString::number(story.chapter)});
    }
    return bytes;
}

bool makeShippedFiles(const QString &dataFolder, QString *reason)
{
    search::BookLibrary library;
    Builder builder(library);
    builder.pass().setTickBudget(std::chrono::seconds(10));
    for (const text::Version version : {text::Version::Kjv, text::Version::New}) {
        const QString folderName = QString::fromLatin1(version == text::Version::Kjv ? text::kjvFolderName : text::newFolderName);
        const QString textFolder = platform::resolvePath(dataFolder, folderName);
        if (builder.start(dataFolder, textFolder, version)) {
            while (builder.tick()) {
            }
        }
        // The state decides, not the result of start(): a refused start skips the loop and is
        // judged here as well.
        if (builder.state() != Builder::State::Done) {
            if (reason)
                *reason = builder.reason();
            return false;
        }
    }
    const QString bookmarks = platform::resolvePath(dataFolder, QString::fromLatin1(bookmarkFileName));
    if (!platform::replaceFile(bookmarks, storyBookmarks())) {
        if (reason)
            *reason = QStringLiteral("%1 could not be written.").arg(bookmarks);
        return false;
    }
    return true;
}

} // namespace concordance
