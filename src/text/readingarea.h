#pragma once

#include "bookfile.h"
#include "chapterindex.h"
#include "history.h"
#include "place.h"

#include <QColor>
#include <QWidget>
#include <functional>

class ChangeLabel;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;
class QTextDocument;

namespace text {

// The reading area: version buttons, book list, the three position labels (`lblbk` the book,
// `lblbook` the book file's stem, `lblc` the chapter), the chapter scroll bar `scr` and the
// reading view `rtxt`. It owns the position and its change chain: writing a label runs its
// handler inside the write, and nothing else can change a label. Other parts of the program
// move the reader only through the named navigations below and learn what happened from the
// signals.
//
// Every navigation leaves the book list's choice, the scroll bar's range and the book's
// pictures (bookRefreshed) belonging to the book shown: a move to another book refreshes the
// book once, a move within the book not at all. Every chapter shown is a place of the history
// (back and forward). A navigation that names a verse lands on it: the view scrolls it into
// sight (in the upper third when the chapter is long enough) and marks it, or every verse of a
// run, with a soft background until the next chapter load.
class ReadingArea : public QWidget
{
    Q_OBJECT
public:
    // Covers `parent`'s whole client area; its controls sit at their design places.
    ReadingArea(const QString &dataFolder, QWidget *parent);
    ~ReadingArea() override;

    const QString &dataFolder() const { return m_dataFolder; }
    const QString &textFolder() const { return m_textFolder; }
    Version version() const;

    QString book() const;     // lblbk
    QString bookStem() const; // lblbook
    QString chapter() const;  // lblc

    // The place shown (the verse as the last navigation named it).
    Place place() const;

    // --- Navigations. Each comment names its label writes, in order. ---

    // The book list's order: lblbook = ""; lblbk = book; lblbook = book; lblc = ""; lblc =
    // chapter. The change of lblbk refreshes the book when it is another one.
    void fullNavigation(const QString &book, const QString &chapter);
    // The quick order: lblc = ""; lblbk = book; lblbook = book; (another book: refresh it);
    // lblc = chapter.
    void quickNavigation(const QString &book, const QString &chapter);
    // lblc = ""; lblc = chapter.
    void showChapter(const QString &chapter);

    // Go to a place: another window's jump, Go to Reference, the history, the start at the
    // last place. The version changes first when the place is in the other one (text folder
    // and caption, no load); then the quick order; then the landing on the verse (0: none),
    // or on every verse from `verse` to `lastVerse`.
    void goTo(const Place &place);
    // goTo in the version shown.
    void goToVerse(const QString &book, int chapter, int verse = 0, int lastVerse = 0);
    // A search result: the quick order, then the landing on the verse. The caller colours the
    // terms afterwards.
    void openSearchHit(const QString &book, int chapter, int verse);
    // A concordance verse: the quick order, then the landing on the verse.
    void openConcordanceVerse(const QString &book, int chapter, int verse);
    // A bookmark: the quick order (one chapter load, whatever was shown before).
    void openBookmark(const QString &book, const QString &chapter);
    // A story menu entry: the quick order.
    void openStory(const QString &book, const QString &chapter);
    // The maintainer's bookmark lookup: lblbk = book alone, which refreshes the book's range
    // and pictures without loading a chapter.
    void showBookLabel(const QString &book);
    // The chapter after the current one (the bookmark panel's strip): lblc = chapter + 1, up
    // to the book's last chapter (the largest number when the chapter index does not know the
    // book).
    void nextChapter();

    // --- History ---
    bool canGoBack() const { return m_history.canGoBack(); }
    bool canGoForward() const { return m_history.canGoForward(); }
    // One step back or forward, with the landing the place had; false at either end.
    bool back();
    bool forward();
    const History &history() const { return m_history; }

    // Whether `place` names a book of the table, a chapter of it and (when given) a verse of
    // that chapter, as far as the chapter index and the book file tell.
    bool exists(const Place &place);
    // The chapter count of `book` from the chapter index; nothing when it does not know it.
    std::optional<int> chapterCount(const QString &book);
    // The highest verse number of the chapter in the version shown; nothing when the book file
    // cannot be read or the chapter has no verse lines.
    std::optional<int> verseCount(const QString &book, int chapter);
    // The verses marked by the last landing (empty when none).
    QList<int> markedVerses() const { return m_marked; }
    // Marks `verse` alone and brings it into sight as a landing does, without moving the reader
    // (the verse being read aloud); 0 clears the marks.
    void markVerse(int verse);
    // The background of marked verses (the reading colours' verse mark); marks in sight take
    // it at once.
    void setVerseMarkColour(const QColor &colour);

    // The version buttons' click: caption, text folder, then chapter 1 of the same book.
    void selectVersion(Version version);

    // Start-up: shows `place` with the book refreshed, then scrolls the view so that line
    // `topLine` of the chapter is the first in sight.
    void start(const Place &place, int topLine = 0);
    // The line of the chapter (0 the first) at the top of the view: its scroll position,
    // whatever the font and width wrap.
    int topLine() const;

    // Chapter count of the current book into the scroll bar's range, then the chapter into
    // its value; then bookRefreshed().
    void refreshBook();

    // The book list gets the book table (start-up).
    void fillBookList();

    // The reading view's document (for colouring found words) and the view itself (fonts).
    QTextDocument *document() const;
    QPlainTextEdit *view() const;

    // Whether a change of book resets the chapter scroll bar to 1 first; by default it does.
    // The host turns it off while the search panel is visible.
    void setBookChangeResetsScrollBar(std::function<bool()> resets);

Q_SIGNALS:
    // The book changed with a chapter in hand: the scroll bar's range follows the new book.
    // Listeners rebuild what belongs to the book (the chapter pictures).
    void bookRefreshed();
    // A chapter was loaded into the view; chapter() holds its number.
    void chapterLoaded();
    // The history changed (a place was shown, or a step back or forward was taken).
    void historyChanged();

private:
    void createControls();
    void lblbkChange();
    void lblcChange();
    void loadChapter();
    void getchaps();
    void setScrValue(int value);
    void lstChoose(int row);
    void setVersion(Version version);
    // The quick order with the book refreshed when it changes, and the landing `verse` ..
    // `lastVerse` handed to the chapter load.
    void quickOrder(const QString &book, const QString &chapter, int verse, int lastVerse);
    void refreshIfAnotherBook(const QString &before);
    // `lines`: the chapter's lines as the view was given them.
    void land(const QStringList &lines, int verse, int lastVerse);
    void layOutLinesInSight();
    void recordPlace();
    void followBookInList();
    bool walk(std::optional<Place> place);

    QString m_dataFolder;
    QString m_textFolder;
    BookFileCache m_books;
    ChapterIndex m_chapters;
    std::function<bool()> m_resetsScrollBar;
    History m_history;
    // The landing the next chapter load makes, and the one the chapter shown had.
    int m_landVerse = 0;
    int m_landLastVerse = 0;
    int m_shownVerse = 0;
    int m_shownLastVerse = 0;
    QList<int> m_marked;
    QStringList m_countedLines;
    QList<int> m_verseCounts; // highest verse number by chapter - 1, of m_countedLines
    QColor m_markColour{0xff, 0xf0, 0xb4};
    bool m_walking = false;

    QLabel *LBLVR = nullptr;
    QRadioButton *optk = nullptr;
    QRadioButton *optn = nullptr;
    QListWidget *lst = nullptr;
    ChangeLabel *lblbk = nullptr;
    ChangeLabel *lblbook = nullptr;
    ChangeLabel *lblc = nullptr;
    QScrollBar *scr = nullptr;
    QPlainTextEdit *rtxt = nullptr;
};

} // namespace text
