#pragma once

#include "bookscan.h"
#include "platform/keptfile.h"
#include "platform/textfile.h"
#include "text/bookfile.h"

#include <array>
#include <chrono>
#include <deque>
#include <future>
#include <optional>
#include <vector>

namespace platform {
class Clock;
}

namespace search {

// The books of the book table as the search wants them, per text folder and version, prepared
// once and kept; a book file that changed on disk (or has not settled) is read and prepared again.
class BookLibrary
{
public:
    // One look at the book files: within a look each book file is checked (one stat) at most
    // once, a book asked for again is taken as that check found it. 0 is no look: every call
    // checks.
    using Look = quint64;
    Look newLook() { return ++m_looks; }

    // The prepared book `index` (0..65) of the version in `textFolder`; nothing when the file
    // cannot be read (`why` says why). The pointer holds until the next call for the same book
    // (or the library goes).
    const PreparedBook *book(const QString &textFolder, text::Version version, int index, platform::FileError *why = nullptr,
                             Look look = 0);

    // Reads and prepares every book of the version in a worker thread, so that the first search
    // costs what a later one does. A book asked for before the worker is done waits for it; a
    // second call while one runs does nothing. The worker touches nothing of the library: its
    // books join the shelf on the next call from the library's own thread.
    void prepareInBackground(const QString &textFolder, text::Version version);
    // Whether a background preparation is still to be taken in (for tests).
    bool preparing() const { return m_pending.valid(); }

    ~BookLibrary();

private:
    struct Entry
    {
        platform::KeptFile file;
        PreparedBook book;
        Look checked = 0; // the look that last found the file fresh (or read it)
    };
    using Books = std::array<std::optional<Entry>, 66>;
    struct Shelf
    {
        QString textFolder;
        text::Version version;
        Books books;
    };
    Shelf &shelf(const QString &textFolder, text::Version version);
    static std::optional<Entry> load(const QString &textFolder, text::Version version, int index, platform::FileError *why);
    void takePrepared();

    std::deque<Shelf> m_shelves; // a deque: a new shelf moves no book
    Look m_looks = 0;
    std::future<Books> m_pending;
    QString m_pendingFolder;
    text::Version m_pendingVersion = text::Version::Kjv;
};

// The whole-text search: every book of the book table in order, a few books per tick, so a
// timer can drive it while the window stays responsive. The text folder, version and terms are
// fixed when it starts.
//
//     pass.start(reading->textFolder(), reading->version(), {first, second});
//     while (pass.running()) pass.tick();      // or a 0 ms QTimer calling tick()
//     pass.hits(); pass.count();
class WholeTextPass
{
public:
    static constexpr int bookCount = 66;

    explicit WholeTextPass(BookLibrary &library);

    // Starts again at Genesis with no hits.
    void start(const QString &textFolder, text::Version version, const Terms &terms);
    // Stops where it is; the hits so far stay. bookno() becomes 0.
    void stop();
    bool running() const { return m_running; }

    // Searches the next book, and further books while the tick's budget lasts. Returns whether
    // books remain. Does nothing when not running.
    bool tick();

    // How long one tick may go on searching books (it always searches one); zero: one book
    // a tick.
    void setTickBudget(std::chrono::microseconds budget) { m_budget = budget; }
    // Gives every book searched a table of its word starts (see indexWordStarts): worth its
    // memory for the builder's thousands of passes, not for a reader's few searches.
    void keepWordStarts() { m_wordStarts = true; }
    // Lets the passes share one look at the book files until the settle interval has passed by
    // `clock` (the system clock when null): a book file is checked at most once an interval,
    // not once a pass, and a change shows in a pass begun an interval after it. For the
    // builder's thousands of passes a second; by default every pass looks afresh.
    void shareLooks(platform::Clock *clock = nullptr)
    {
        m_shareLooks = true;
        m_clock = clock;
    }

    // The book the next tick searches, 0..65 (0 when idle).
    int bookno() const { return m_bookno; }
    // Books searched since the start, 0..66: the progress.
    int booksDone() const { return m_done; }
    // The name of the book the next tick searches; empty after the last.
    QString nextBookName() const;

    const QStringList &hits() const { return m_hits; }
    int count() const { return m_count; }
    const Terms &terms() const { return m_terms; }
    text::Version version() const { return m_version; }

private:
    void searchBook();

    BookLibrary &m_library;
    QString m_textFolder;
    text::Version m_version = text::Version::Kjv;
    Terms m_terms;
    bool m_running = false;
    int m_bookno = 0;
    int m_done = 0;
    QStringList m_hits;
    int m_count = 0;
    std::chrono::microseconds m_budget{8000};
    bool m_wordStarts = false;
    bool m_shareLooks = false;
    platform::Clock *m_clock = nullptr;
    BookLibrary::Look m_look = 0;
    qint64 m_lookStartMs = 0;
};

} // namespace search
