#include "textpass.h"

#include "platform/textfile.h"
#include "text/booktable.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace search {

BookLibrary::Shelf &BookLibrary::shelf(const QString &textFolder, text::Version version)
{
    for (Shelf &shelf : m_shelves) {
        if (shelf.version == version && shelf.textFolder == textFolder)
            return shelf;
    }
    m_shelves.push_back({textFolder, version, {}});
    return m_shelves.back();
}

const PreparedBook *BookLibrary::book(const QString &textFolder, text::Version version, int index, platform::FileError *why)
{
    const QStringList &table = text::bookTable();
    const auto path = index >= 0 && index < table.size() ? text::bookFilePath(textFolder, table.at(index), version) : std::nullopt;
    if (!path) {
        if (why)
            *why = platform::FileError::NotFound;
        return nullptr;
    }
    auto &slot = shelf(textFolder, version).books.at(std::size_t(index));
    const QFileInfo file(*path);
    if (!file.isFile()) {
        if (why)
            *why = file.exists() ? platform::FileError::NotRegular : platform::FileError::NotFound;
        slot.reset();
        return nullptr;
    }
    if (slot && slot->size == file.size() && slot->modified == file.lastModified())
        return &slot->book;
    auto bytes = platform::readBytes(*path, why);
    if (!bytes) {
        slot.reset();
        return nullptr;
    }
    // Valid UTF-8 is folded as it is; anything else is decoded first (as Windows-1252).
    if (QByteArrayView(*bytes).isValidUtf8()) {
        if (bytes->startsWith("\xef\xbb\xbf"))
            bytes->remove(0, 3);
        slot = Entry{file.size(), file.lastModified(), prepareUtf8Book(std::move(*bytes))};
    } else {
        slot = Entry{file.size(), file.lastModified(), prepareBook(QStringView(platform::decodeText(*bytes)))};
    }
    return &slot->book;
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
    if (const PreparedBook *book = m_library.book(m_textFolder, m_version, m_bookno)) {
        const ScanResult found = scanBook(*book, name, Scope::WholeText, m_terms);
        m_hits.append(found.hits);
        m_count += found.count;
    }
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
    do {
        searchBook();
    } while (m_running && m_budget.count() > 0 && clock.nsecsElapsed() < m_budget.count() * 1000);
    return m_running;
}

} // namespace search
