#pragma once

#include "bookfile.h"
#include "chapterindex.h"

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
// move the reader only through the two navigations (or the single writes a feature's own
// write order needs) and learn what happened from the signals.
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

    // lblbook = ""; lblbk = book; lblbook = book; lblc = ""; lblc = chapter.
    void fullNavigation(const QString &book, const QString &chapter);
    // lblc = ""; lblbk = book; lblbook = book; lblc = chapter.
    void quickNavigation(const QString &book, const QString &chapter);
    // lblc = ""; lblc = chapter.
    void showChapter(const QString &chapter);
    // One write each, for features whose own order differs from the navigations above.
    void setBook(const QString &book);
    void setBookStem(const QString &stem);
    void setChapter(const QString &chapter);
    // The chapter after the current one, stopping at the largest chapter number.
    void nextChapter();

    // The version buttons' click: caption, text folder, then chapter 1 of the same book.
    void selectVersion(Version version);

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

private:
    void createControls();
    void lblbkChange();
    void lblcChange();
    void loadChapter();
    void getchaps();
    void setScrValue(int value);
    void lstChoose(int row);

    QString m_dataFolder;
    QString m_textFolder;
    BookFileCache m_books;
    ChapterIndex m_chapters;
    std::function<bool()> m_resetsScrollBar;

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
