/*
 * Turns a word list into a concordance by running one text search per word and gathering the hits
 * as record bytes, which reach the disk only in one file change at the end. start() fixes the
 * inputs and launches the first search; after that the caller must keep calling tick(), which
 * advances the search, collects its hits and moves to the next word. The state, the word index and
 * the gathered bytes carry the build from one tick to the next. Separate free functions copy a
 * leading part of one record file into another and read the bookmark file.
 */
#include "builder.h"

#include "platform/records.h"
#include "platform/textfile.h"
#include "search/reference.h"

#include <QFileInfo>

namespace concordance {

std::optional<QStringList> readWordList(const QString &dataFolder, Failure *failure, QString *reason)
{
    const QString path = platform::resolvePath(dataFolder, QString::fromLatin1(wordListFileName));
    platform::FileError why{};
    const auto lines = platform::readLines(path, &why);
    if (!lines) {
        if (failure)
            *failure = failureOf(why, path);
        if (reason)
            *reason = QStringLiteral("The word list %1 cannot be read.").arg(path);
        return std::nullopt;
    }
    QStringList words;
    for (const QString &line : *lines) {
        // Trimming serves only the blank test: the line is kept as it stands, so blanks around a
        // word stay part of it.
        if (!line.trimmed().isEmpty())
            words.append(line);
    }
    if (words.isEmpty()) {
        // Number 0 marks a failure that has no file error behind it; the explanation is then in
        // the reason.
        if (failure)
            *failure = {0, path};
        if (reason)
            *reason = QStringLiteral("The word list %1 holds no word.").arg(path);
        return std::nullopt;
    }
    return words;
}

Builder::Builder(search::BookLibrary &library)
    : m_pass(library)
{
    m_pass.keepWordStarts(); // every word of the list is looked up, not searched for
    m_pass.shareLooks();
}

bool Builder::start(const QString &dataFolder, const QString &textFolder, text::Version version, Form form,
                    const QString &secondTerm)
{
    // A build may still be running here, so its search is stopped before the fields it relies on
    // are reset.
    m_pass.stop();
    m_failure = {};
    m_reason.clear();
    m_bytes.clear();
    m_records = 0;
    m_index = -1;
    m_form = form;
    m_second = secondTerm;
    // The four-field form ignores the caller's folder and version.
    if (form == Form::FourField) {
        m_textFolder = platform::resolvePath(dataFolder, QString::fromLatin1(text::kjvFolderName));
        m_version = text::Version::Kjv;
        m_target = platform::resolvePath(dataFolder, QString::fromLatin1(fourFieldFileName));
    } else {
        m_textFolder = textFolder;
        m_version = version;
        m_target = filePath(dataFolder, version);
    }
    const auto words = readWordList(dataFolder, &m_failure, &m_reason);
    if (!words) {
        m_words.clear();
        m_state = State::Failed;
        return false;
    }
    m_words = *words;
    // This snapshot is the baseline finish() uses to tell what others added, so it is taken before
    // the first search. A file that cannot be read counts as empty.
    m_startBytes = platform::readBytes(m_target, nullptr, fileLimit).value_or(QByteArray());
    m_index = 0;
    m_state = State::Running;
    // first() needs a non-empty list, which readWordList guarantees by failing when it finds no
    // word.
    m_pass.start(m_textFolder, m_version, {m_words.first(), m_second});
    return true;
}

void Builder::cancel()
{
    // Leaves the state of a finished or failed build as it is.
    if (!running())
        return;
    m_pass.stop();
    m_bytes.clear();
    m_state = State::Cancelled;
}

QString Builder::currentWord() const
{
    // The index is -1 before a build and equals the list size after the last word; both give an
    // empty string.
    return m_index >= 0 && m_index < m_words.size() ? m_words.at(m_index) : QString();
}

// False means only that no more ticks are needed: success, failure and cancellation are told apart
// by state().
bool Builder::tick()
{
    if (!running())
        return false;
    if (m_pass.tick())
        return true;
    // Must come before the index moves on, because the records are labelled with currentWord().
    keepResults();
    // Checked once per word, so a build that grows too large ends here instead of searching the
    // remaining words first.
    if (m_bytes.size() > m_limit) {
        m_pass.stop();
        m_bytes.clear();
        m_startBytes.clear();
        m_reason = QStringLiteral("%1 would grow past the %2 MiB the program reads; it is unchanged.")
                       .arg(m_target)
                       .arg(m_limit / (1024 * 1024));
        m_state = State::Failed;
        return false;
    }
    ++m_index;
    if (m_index >= m_words.size()) {
        finish();
        return false;
    }
    m_pass.start(m_textFolder, m_version, {m_words.at(m_index), m_second});
    return true;
}

void Builder::keepResults()
{
    const QString word = currentWord();
    if (m_form == Form::Pairs) {
        QList<Record> records;
        records.reserve(m_pass.hits().size());
        for (const QString &hit : m_pass.hits())
            records.append({word, hit});
        m_bytes += recordBytes(records);
        m_records += int(records.size());
        return;
    }
    // The word gets a leading blank and upper case: "ark" found at "Genesis 6 14" gives the fields
    // " ARK", "Genesis", 6 and 14.
    const QString upper = QLatin1Char(' ') + recordedWord(word).toUpper();
    for (const QString &hit : m_pass.hits()) {
        const auto reference = search::parseReference(hit);
        // A hit that does not parse as a reference is neither written nor counted.
        if (!reference)
            continue;
        m_bytes += platform::recordLine({upper, reference->book, qint64(reference->chapter), qint64(reference->verse)});
        ++m_records;
    }
}

void Builder::finish()
{
    const ChangeResult change = changeFile(
        m_target,
        [this](const QByteArray *current, QString *) {
            // Moved rather than copied, since the build can be very large; m_bytes must not be
            // relied on afterwards.
            QByteArray bytes = std::move(m_bytes);
            // If the file held A and B at the start, now holds A, B and C, and the build made A, B
            // and D, the result is A, B, D, C. The four-field form replaces its file without
            // looking at the old content.
            if (m_form == Form::Pairs && current && *current != m_startBytes)
                bytes += recordBytes(recordsAddedSince(m_startBytes, *current, bytes));
            return std::optional<QByteArray>(std::move(bytes));
        },
        m_limit);
    if (!change.ok) {
        m_failure = change.failure;
        m_reason = !change.reason.isEmpty() ? change.reason : QStringLiteral("%1 could not be written; it is unchanged.").arg(m_target);
        m_state = State::Failed;
    } else {
        m_state = State::Done;
    }
    m_bytes.clear();
    m_startBytes.clear();
}

std::optional<int> copyNewConcordance(const QString &dataFolder, Failure *failure, QString *reason)
{
    const QString from = platform::resolvePath(dataFolder, QString::fromLatin1(copyFromFileName));
    platform::FileError why{};
    const auto textRead = platform::readText(from, &why, fileLimit);
    if (!textRead) {
        if (failure)
            *failure = failureOf(why, from);
        return std::nullopt;
    }
    const Record last{QStringLiteral("Zion"), QStringLiteral("1 Peter 2 6")};
    QList<Record> copied;
    for (const Record &record : parseRecords(*textRead)) {
        // Appended before the comparison, so the closing record itself is copied. The match is
        // exact, letter case included, and the first one ends the copy.
        copied.append(record);
        if (record == last)
            break;
    }
    const QString to = platform::resolvePath(dataFolder, QString::fromLatin1(copyToFileName));
    const ChangeResult change = changeFile(to, [&](const QByteArray *, QString *) { return std::optional<QByteArray>(recordBytes(copied)); });
    if (!change.ok) {
        if (failure)
            *failure = change.failure;
        if (reason)
            *reason = change.reason;
        return std::nullopt;
    }
    return int(copied.size());
}

namespace {
std::optional<QList<Bookmark>> readBookmarks(const QString &dataFolder, Failure *failure)
{
    const QString path = platform::resolvePath(dataFolder, QString::fromLatin1(bookmarkFileName));
    platform::FileError why{};
    const auto textRead = platform::readText(path, &why);
    if (!textRead) {
        if (failure)
            *failure = failureOf(why, path);
        return std::nullopt;
    }
    QList<Bookmark> marks;
    platform::RecordReader reader(*textRead);
    Bookmark mark;
    // Each round overwrites all three fields of the same mark. A record cut short at the end stops
    // the loop before the append, so it is dropped.
    while (reader.read(mark.name) && reader.read(mark.book) && reader.read(mark.chapter))
        marks.append(mark);
    return marks;
}
} // namespace

// An empty result can mean no match or an unreadable file; `failure` is set only for the latter,
// so a caller that needs to know should pass one in with number 0.
std::optional<Bookmark> findBookmark(const QString &dataFolder, const QString &name, Failure *failure)
{
    const auto marks = readBookmarks(dataFolder, failure);
    if (!marks)
        return std::nullopt;
    for (const Bookmark &mark : *marks) {
        if (mark.name == name)
            return mark;
    }
    return std::nullopt;
}

QStringList bookmarkNames(const QString &dataFolder, Failure *failure)
{
    QStringList names;
    // value_or returns the list by value, which keeps it alive for the whole loop; an unreadable
    // file simply yields no names.
    for (const Bookmark &mark : readBookmarks(dataFolder, failure).value_or(QList<Bookmark>{}))
        names.append(mark.name);
    return names;
}

} // namespace concordance
