/*
 * Collects the reader's bookmarks and one folder's notes and writes them as a web page with a CSV
 * table beside it. gatherStudy() does the reading and returns a plain Study; studyHtml() and
 * bookmarksCsv() turn that into bytes without touching the disk, and writeStudy() puts both in
 * place. Text from the study passes through escapeHtml() or csvField() on its way out, and both of
 * these first replace control characters.
 */
#include "studyexport.h"

#include "notes/bookmarks.h"
#include "notes/notefile.h"
#include "platform/textfile.h"
#include "text/booktable.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace reading {

namespace {

// Characters that no page or table may hold: NUL and the control characters but tab and the
// line ends.
QString withoutControls(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Swapped one for one, so the text keeps its length and a reader can see that something
        // stood there.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7f)
            c = QChar::ReplacementCharacter;
    }
    return out;
}

// The first verse line of each chapter of a book, found in one walk over its lines.
QStringList firstVerses(const QStringList &bookLines)
{
    // The list holds one entry per chapter marker, so chapter n is at index n - 1. A marker that
    // comes while the chapter before it still waits for its verse adds an empty string: three
    // markers with no verse under the second give verse, empty, verse.
    QStringList firsts;
    bool wanted = false;
    for (const QString &line : bookLines) {
        if (text::isChapterMarker(line)) {
            if (wanted)
                firsts.append(QString());
            wanted = true;
        } else if (wanted && text::isVerseLine(line)) {
            firsts.append(line);
            wanted = false;
        }
    }
    // The last chapter has no marker after it to close it.
    if (wanted)
        firsts.append(QString());
    return firsts;
}

} // namespace

Study gatherStudy(const QString &dataFolder, const QString &textFolder, text::Version version, const QString &notesFolder)
{
    Study study;
    study.notesFolder = notesFolder;
    // Keeps the sort keys as numbers beside the bookmark, whose own book and chapter are text.
    struct Ordered
    {
        int book;
        int chapter;
        StudyBookmark bookmark;
    };
    std::vector<Ordered> ordered;
    const QStringList books = text::bookTable();
    QHash<QString, QStringList> firsts; // by book
    for (const QString &file : notes::listFiles(dataFolder, QStringLiteral(".bkm"))) {
        const auto bytes = platform::readBytes(platform::joinPath(dataFolder, file));
        const auto bookmark = bytes ? notes::parseBookmark(*bytes) : std::nullopt;
        // A bookmark file that cannot be read or parsed is left out, whereas a note that cannot be
        // read is kept with its problem.
        if (!bookmark)
            continue;
        StudyBookmark entry{bookmark->name, bookmark->book, bookmark->chapter, QString()};
        // The largest int puts a bookmark without a recognised place after the others.
        int bookIndex = std::numeric_limits<int>::max();
        int chapter = std::numeric_limits<int>::max();
        if (const auto place = notes::bookmarkPlace(bookmark->book, bookmark->chapter)) {
            bookIndex = int(books.indexOf(place->book));
            chapter = place->chapter.toInt();
            auto known = firsts.find(place->book);
            // A book is read once per call, however many bookmarks it has; a failed read is kept
            // as an empty list and is not tried again.
            if (known == firsts.end()) {
                const auto lines = text::readBookFile(textFolder, place->book, version);
                known = firsts.insert(place->book, lines ? firstVerses(*lines) : QStringList());
            }
            // value() gives an empty string outside the list, so a chapter beyond the book's end,
            // or a book that could not be read, leaves the first verse empty.
            entry.firstVerse = known->value(chapter - 1);
        }
        ordered.push_back({bookIndex, chapter, std::move(entry)});
    }
    // Stable, so names that differ just in case keep the order in which their files were listed.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ordered &a, const Ordered &b) {
        if (a.book != b.book)
            return a.book < b.book;
        if (a.chapter != b.chapter)
            return a.chapter < b.chapter;
        return QString::compare(a.bookmark.name, b.bookmark.name, Qt::CaseInsensitive) < 0;
    });
    for (Ordered &entry : ordered)
        study.bookmarks.append(std::move(entry.bookmark));

    for (const QString &file : notes::listFiles(notesFolder, QStringLiteral(".not"))) {
        StudyNote note{notes::listedName(file), QString(), QString()};
        platform::FileError why{};
        if (const auto bytes = platform::readBytes(platform::joinPath(notesFolder, file), &why))
            note.text = notes::noteText(*bytes);
        else
            note.problem = platform::describe(why);
        study.notes.append(std::move(note));
    }
    return study;
}

QString escapeHtml(const QString &text)
{
    // The apostrophe comes last: replaced earlier, the & of its entity would itself be escaped.
    return withoutControls(text).toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

QString csvField(const QString &text)
{
    QString field = withoutControls(text);
    // Done before the quoting test, so the apostrophe ends up inside the quotes: =A1,B2 becomes
    // '=A1,B2 and then "'=A1,B2".
    if (!field.isEmpty() && QStringView(u"=+-@").contains(field.front()))
        field.prepend(u'\'');
    const bool quoted = field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')
                        || (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!quoted)
        return field;
    // A field holding 5"6 comes out as "5""6".
    return u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A note's line breaks survive as plain text because the note class has the pre-wrap style. A note
// with a problem shows that in place of its text.
QByteArray studyHtml(const Study &study, const QString &title)
{
    QString page;
    page += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + escapeHtml(title)
            + QStringLiteral("</title>\n<style>\nbody { font-family: serif; max-width: 50em; margin: 2em auto; }\n"
                             "table { border-collapse: collapse; }\n"
                             "td, th { border: 1px solid #bbb; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }\n"
                             ".note { white-space: pre-wrap; }\n</style>\n</head>\n<body>\n<h1>")
            + escapeHtml(title) + QStringLiteral("</h1>\n");
    page += QStringLiteral("<h2>Bookmarks</h2>\n");
    if (study.bookmarks.isEmpty()) {
        page += QStringLiteral("<p>No bookmarks.</p>\n");
    } else {
        page += QStringLiteral("<table>\n<tr><th>Name</th><th>Reference</th><th>First verse of the chapter</th></tr>\n");
        for (const StudyBookmark &bookmark : study.bookmarks) {
            page += QStringLiteral("<tr><td>") + escapeHtml(bookmark.name) + QStringLiteral("</td><td>")
                    + escapeHtml(bookmark.book + u' ' + bookmark.chapter) + QStringLiteral("</td><td>")
                    + escapeHtml(bookmark.firstVerse) + QStringLiteral("</td></tr>\n");
        }
        page += QStringLiteral("</table>\n");
    }
    page += QStringLiteral("<h2>Notes</h2>\n<p>From ") + escapeHtml(QDir::toNativeSeparators(study.notesFolder))
            + QStringLiteral("</p>\n");
    if (study.notes.isEmpty())
        page += QStringLiteral("<p>No notes.</p>\n");
    for (const StudyNote &note : study.notes) {
        page += QStringLiteral("<h3>") + escapeHtml(note.name) + QStringLiteral("</h3>\n");
        if (!note.problem.isEmpty())
            page += QStringLiteral("<p><em>This note could not be read: ") + escapeHtml(note.problem) + QStringLiteral("</em></p>\n");
        else
            page += QStringLiteral("<div class=\"note\">") + escapeHtml(note.text) + QStringLiteral("</div>\n");
    }
    page += QStringLiteral("</body>\n</html>\n");
    return page.toUtf8();
}

QByteArray bookmarksCsv(const Study &study)
{
    QString table = QStringLiteral("Name,Book,Chapter\r\n");
    for (const StudyBookmark &bookmark : study.bookmarks)
        table += csvField(bookmark.name) + u',' + csvField(bookmark.book) + u',' + csvField(bookmark.chapter) + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + table.toUtf8();
}

// study.html gives study.csv, and study without an extension gives study.csv too. If the page is
// itself named study.csv, the table becomes study bookmarks.csv, since it would otherwise
// overwrite the page.
QString csvPathFor(const QString &htmlPath)
{
    const QFileInfo page(htmlPath);
    const QString base = page.suffix().isEmpty() ? page.fileName() : page.completeBaseName();
    QString csv = page.dir().filePath(base + QStringLiteral(".csv"));
    if (QFileInfo(csv).absoluteFilePath() == page.absoluteFilePath())
        csv = page.dir().filePath(base + QStringLiteral(" bookmarks.csv"));
    return csv;
}

bool writeStudy(const QString &htmlPath, const Study &study, QString *why)
{
    const QString title = QStringLiteral("Veltara 2 study");
    platform::FileError error{};
    const QString csvPath = csvPathFor(htmlPath);
    // The page goes first; if the table then fails, the new page stays and the function still
    // returns false. why may be null.
    if (!platform::replaceFile(htmlPath, studyHtml(study, title), &error)) {
        if (why)
            *why = QDir::toNativeSeparators(htmlPath) + QStringLiteral(" could not be written: ") + platform::describe(error);
        return false;
    }
    if (!platform::replaceFile(csvPath, bookmarksCsv(study), &error)) {
        if (why)
            *why = QDir::toNativeSeparators(csvPath) + QStringLiteral(" could not be written: ") + platform::describe(error);
        return false;
    }
    return true;
}

} // namespace reading
