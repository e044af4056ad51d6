/*
 * Searches the whole text book by book and keeps the prepared books for later passes.
 * WholeTextPass::start() fixes the folder, version and terms, and each tick() then runs
 * searchBook(), which gets a book from the shared BookLibrary and adds what scanBook() finds to
 * the hits and the count. The library serves a book from its shelf while the file is fresh and
 * otherwise loads it again. Books prepared by the worker join the shelf at the next call of
 * book().
 */
#include "textpass.h"

#include "platform/services.h"
#include "platform/textfile.h"
#include "text/booktable.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>


namespace search {

// Finds the shelf by linear search, adding one with 66 empty slots when none matches. Folders are
// compared as plain strings, so two spellings of one folder get separate shelves.
BookLibrary::Shelf &BookLibrary::shelf(const QString &textFolder, text::Version version)
{
    for (Shelf &shelf : m_shelves) {
        if (shelf.version == version && shelf.textFolder == textFolder)
            return shelf;
    }
    m_shelves.push_back({textFolder, version, {}});
    return m_shelves.back();
}


BookLibrary::~BookLibrary()
{
    if (m_pending.valid())
        m_pending.wait();
}

void BookLibrary::prepareInBackground(const QString &textFolder, text::Version version)
{
    if (m_pending.valid())
        return;
    m_pendingFolder = textFolder;
    m_pendingVersion = version;
    // Everything the worker calls is reentrant: file reads, decoding and preparing own their data.
    m_pending = std::async(std::launch::async, [textFolder, version] {
        Books books;
        for (int index = 0; index < int(books.size()); ++index)
            books.at(std::size_t(index)) = load(textFolder, version, index, nullptr);
        return books;
    });
}

void BookLibrary::takePrepared()
{
    if (!m_pending.valid())
        return;
    // get() blocks until the worker is done and leaves the future invalid, which lets
    // prepareInBackground() start another run.
    Books prepared = m_pending.get();
    Books &books = shelf(m_pendingFolder, m_pendingVersion).books;
    for (std::size_t index = 0; index < books.size(); ++index) {
        // A slot that is already filled wins, so pointers handed out for it stay good; a book the
        // worker could not load stays empty and is tried again when asked for.
        if (!books.at(index) && prepared.at(index))
            books.at(index) = std::move(prepared.at(index));
    }
}

const PreparedBook *BookLibrary::book(const QString &textFolder, text::Version version, int index, platform::FileError *why,
                                      Look look)
{
    const QStringList &table = text::bookTable();
    if (index < 0 || index >= table.size()) {
        if (why)
            *why = platform::FileError::NotFound;
        return nullptr;
    }
    takePrepared();
    auto &slot = shelf(textFolder, version).books.at(std::size_t(index));
    // Checked in this look already: no stat. The book read last time, unchanged: one stat and
    // no name lookup.
    if (slot && look != 0 && slot->checked == look)
        return &slot->book;
    if (slot && slot->file.isFresh(slot->file.path())) {
        slot->checked = look;
        return &slot->book;
    }
    // Overwrites the slot even when loading fails, so a book whose file has gone is dropped rather
    // than served stale.
    slot = load(textFolder, version, index, why);
    if (!slot)
        return nullptr;
    slot->checked = look;
    return &slot->book;
}

std::optional<BookLibrary::Entry> BookLibrary::load(const QString &textFolder, text::Version version, int index, platform::FileError *why)
{
    const QStringList &table = text::bookTable();
    const auto path = text::bookFilePath(textFolder, table.at(index), version);
    // Made before the bytes are read: made afterwards, it could describe a newer file than the
    // text kept with it.
    const platform::KeptFile file = path ? platform::KeptFile(*path) : platform::KeptFile();
    if (!file.isRegular()) {
        if (why)
            *why = file.exists() ? platform::FileError::NotRegular : platform::FileError::NotFound;
        return std::nullopt;
    }
    auto bytes = platform::readBytes(*path, why);
    if (!bytes)
        return std::nullopt;
    // Valid UTF-8 is folded as it is; anything else is decoded first (as Windows-1252).
    PreparedBook book;
    if (QByteArrayView(*bytes).isValidUtf8()) {
        // Drops the three-byte order mark so it does not become part of the book's first text.
        if (bytes->startsWith("\xef\xbb\xbf"))
            bytes->remove(0, 3);
        book = prepareUtf8Book(std::move(*bytes));
    } else {
        book = prepareBook(QStringView(platform::decodeText(*bytes)));
    }
    return Entry{file, std::move(book)};
}

WholeTextPass::WholeTextPass(BookLibrary &library)
    : m_library(library)
{
}

void WholeTextPass::start(const QString &textFolder, text::Version version, const Terms &terms)
{
    m_textFolder = textFolder;
    m_version = version;
    m_terms = terms;
    m_hits.clear();
    m_count = 0;
    m_bookno = 0;
    m_done = 0;
    m_running = true;
    const qint64 now = m_shareLooks ? (m_clock ? m_clock->msecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch()) : 0;
    // A shared look is also renewed when the clock has been set back, since the elapsed time would
    // otherwise be negative and the old look would last too long.
    if (!m_shareLooks || m_look == 0 || now < m_lookStartMs || now - m_lookStartMs >= platform::settleMs) {
        m_look = m_library.newLook();
        m_lookStartMs = now;
    }
}

void WholeTextPass::stop()
{
    m_running = false;
    m_bookno = 0;
}

QString WholeTextPass::nextBookName() const
{
    return m_running ? text::bookTable().at(m_bookno) : QString();
}

void WholeTextPass::searchBook()
{
    const QString &name = text::bookTable().at(m_bookno);
    if (const PreparedBook *book = m_library.book(m_textFolder, m_version, m_bookno, nullptr, m_look)) {
        if (m_wordStarts && book->wordStarts.empty())
            indexWordStarts(*book);
        m_count += scanBook(*book, name, Scope::WholeText, m_terms, m_hits);
    }
    // A book that could not be read counts as done too, so the progress still reaches 66. After
    // index 65, stop() resets the index to 0 but leaves m_done at 66.
    ++m_done;
    if (m_bookno + 1 >= bookCount)
        stop();
    else
        ++m_bookno;
}

bool WholeTextPass::tick()
{
    if (!m_running)
        return false;
    QElapsedTimer clock;
    clock.start();
    // The budget is checked only between books, so a slow book can overrun it. It is in
    // microseconds: the default 8000 becomes 8,000,000 ns.
    do {
        searchBook();
    } while (m_running && m_budget.count() > 0 && clock.nsecsElapsed() < m_budget.count() * 1000);
    return m_running;
}

} // namespace search
