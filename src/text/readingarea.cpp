#include "readingarea.h"

#include "booktable.h"
#include "chapterindex.h"
#include "platform/changelabel.h"
#include "platform/panelkit.h"
#include "platform/textfile.h"
#include "platform/twips.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <limits>

using platform::twipsRect;

namespace text {

namespace {

const QString serif = QStringLiteral("Times New Roman");

// A 2 MB line of one word would freeze the window for minutes, while a view lays out only the
// lines in sight: such a run is shown in pieces of longestUnbrokenRun; ordinary verses are shown
// as they are.

QString displayText(const QStringList &lines)
{
    QString shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            shown += u'\n';
        const QString &line = lines.at(i);
        if (line.size() <= longestUnbrokenRun) {
            shown += line;
            continue;
        }
        // Copy the line in pieces, cutting where a run reaches the limit.
        qsizetype run = 0;
        qsizetype pieceStart = 0;
        for (qsizetype j = 0; j < line.size(); ++j) {
            if (line.at(j).isSpace()) {
                run = 0;
                continue;
            }
            if (run == longestUnbrokenRun) {
                shown += QStringView(line).mid(pieceStart, j - pieceStart);
                shown += u'\n';
                pieceStart = j;
                run = 0;
            }
            ++run;
        }
        shown += QStringView(line).mid(pieceStart);
    }
    return shown;
}

// Tells the mouse's choice of a book: a press on an entry and the release that ends it,
// wherever the drag went in between. The choice is the entry under the release (or the
// current one when the mouse left the list), made once.
class MouseChoice final : public QObject
{
public:
    MouseChoice(QListWidget *list, std::function<void(int)> chosen) : QObject(list), m_list(list), m_chosen(std::move(chosen))
    {
        list->viewport()->installEventFilter(this);
    }

    bool pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const auto *press = static_cast<QMouseEvent *>(event);
            m_pressed = press->button() == Qt::LeftButton && m_list->itemAt(press->position().toPoint()) != nullptr;
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            const auto *release = static_cast<QMouseEvent *>(event);
            if (QListWidgetItem *item = m_list->itemAt(release->position().toPoint()))
                m_list->setCurrentItem(item);
            m_pressed = false;
            m_chosen(m_list->currentRow());
        }
        return false;
    }

private:
    QListWidget *m_list;
    std::function<void(int)> m_chosen;
    bool m_pressed = false;
};

} // namespace

ReadingArea::ReadingArea(const QString &dataFolder, QWidget *parent)
    : QWidget(parent), m_dataFolder(dataFolder), m_resetsScrollBar([] { return true; })
{
    setObjectName(QStringLiteral("readingArea"));
    if (parent)
        setGeometry(parent->rect());
    m_textFolder = platform::resolvePath(m_dataFolder, QString::fromLatin1(kjvFolderName));
    createControls();
    LBLVR->setText(versionCaption(m_textFolder, Version::Kjv));
}

ReadingArea::~ReadingArea() = default;


void ReadingArea::createControls()
{
    LBLVR = makeLabel(QStringLiteral("LBLVR"), QStringLiteral("King James Version"), twipsRect(840, 240, 5055, 375), this);
    LBLVR->setFont(designFont(serif, 12));
    LBLVR->setAlignment(Qt::AlignCenter);
    makeLabel(QStringLiteral("Label34"), QStringLiteral("KJV"), twipsRect(1200, 1200, 1215, 375), this)->setAlignment(Qt::AlignCenter);
    makeLabel(QStringLiteral("Label35"), QStringLiteral("NEW"), twipsRect(4320, 1200, 1215, 375), this)->setAlignment(Qt::AlignCenter);
    optk = new QRadioButton(this);
    optk->setObjectName(QStringLiteral("optk"));
    optk->setAccessibleName(QStringLiteral("KJV"));
    optk->setGeometry(twipsRect(1680, 1560, 248, 195).adjusted(0, 0, 4, 4));
    optk->setChecked(true);
    optn = new QRadioButton(this);
    optn->setObjectName(QStringLiteral("optn"));
    optn->setAccessibleName(QStringLiteral("NEW"));
    optn->setGeometry(twipsRect(4800, 1560, 248, 195).adjusted(0, 0, 4, 4));
    QLabel *holyBible = makeLabel(QStringLiteral("Label14"), QStringLiteral("The Holy Bible"), twipsRect(2280, 1560, 2175, 375), this);
    holyBible->setFont(designFont(serif, 14.25));
    holyBible->setFrameShape(QFrame::Box);
    holyBible->setAlignment(Qt::AlignCenter);

    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setAccessibleName(QStringLiteral("Book list"));
    lst->setGeometry(twipsRect(2040, 2160, 2655, 4380));
    lst->setFont(designFont(serif, 15.75));
    lst->setSelectionMode(QAbstractItemView::SingleSelection);
    // All entries share one font, so the list measures one instead of all 66.
    lst->setUniformItemSizes(true);
    paintInBands(lst->verticalScrollBar());

    makeLabel(QStringLiteral("Label30"), QStringLiteral("Book of"), twipsRect(9360, 360, 1695, 255), this)->setAlignment(Qt::AlignCenter);
    // lblbook holds the file stem; it is drawn white, under lblbk, on the window's white top.
    lblbook = new ChangeLabel(QStringLiteral("Genesis"), this);
    lblbook->setObjectName(QStringLiteral("lblbook"));
    lblbook->setGeometry(twipsRect(6795, 840, 5175, 615));
    lblbook->setFont(designFont(serif, 27.75));
    setColours(lblbook, Qt::white);
    lblbk = new ChangeLabel(QStringLiteral("Genesis"), this);
    lblbk->setObjectName(QStringLiteral("lblbk"));
    lblbk->setGeometry(twipsRect(7200, 720, 6015, 615));
    lblbk->setFont(designFont(serif, 27.75));
    lblbk->setAlignment(Qt::AlignCenter);
    lblc = new ChangeLabel(QStringLiteral("00"), this);
    lblc->setObjectName(QStringLiteral("lblc"));
    lblc->setGeometry(twipsRect(9360, 1320, 1695, 735));
    lblc->setFont(designFont(serif, 27.75));
    lblc->setAlignment(Qt::AlignCenter);
    makeLabel(QStringLiteral("Label21"), QStringLiteral("Chapter"), twipsRect(7920, 1560, 1575, 255), this);

    scr = new QScrollBar(Qt::Horizontal, this);
    paintInBands(scr);
    scr->setObjectName(QStringLiteral("scr"));
    scr->setAccessibleName(QStringLiteral("Chapter"));
    scr->setGeometry(twipsRect(7920, 1920, 5055, 375));
    scr->setRange(1, 1);
    scr->setSingleStep(1);
    scr->setPageStep(1);

    // The chapter is plain text (colour marks are set on it later); a plain-text view lays out
    // only the lines in sight, so even Psalm 119 shows at once.
    rtxt = new QPlainTextEdit(this);
    rtxt->setObjectName(QStringLiteral("rtxt"));
    rtxt->setAccessibleName(QStringLiteral("Reading view"));
    rtxt->setGeometry(twipsRect(7560, 2400, 5535, 4455));
    rtxt->setReadOnly(true);
    rtxt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    paintInBands(rtxt->verticalScrollBar());

    setTabOrder(optk, optn);
    setTabOrder(optn, lst);
    setTabOrder(lst, scr);
    setTabOrder(scr, rtxt);

    connect(lblbk, &ChangeLabel::changed, this, &ReadingArea::lblbkChange);
    connect(lblc, &ChangeLabel::changed, this, &ReadingArea::lblcChange);
    connect(scr, &QScrollBar::valueChanged, this, [this](int value) { lblc->setText(QString::number(value)); });
    // The mouse chooses when its button comes up; the keyboard chooses as it moves.
    auto *mouse = new MouseChoice(lst, [this](int row) { lstChoose(row); });
    connect(lst, &QListWidget::currentRowChanged, this, [this, mouse](int row) {
        if (!mouse->pressed())
            lstChoose(row);
    });
    connect(optk, &QRadioButton::clicked, this, [this] { selectVersion(Version::Kjv); });
    connect(optn, &QRadioButton::clicked, this, [this] { selectVersion(Version::New); });
}

void ReadingArea::fillBookList()
{
    const QSignalBlocker quiet(lst);
    lst->clear();
    lst->addItems(bookTable());
}

Version ReadingArea::version() const
{
    return optk->isChecked() ? Version::Kjv : Version::New;
}

QString ReadingArea::book() const
{
    return lblbk->text();
}

QString ReadingArea::bookStem() const
{
    return lblbook->text();
}

QString ReadingArea::chapter() const
{
    return lblc->text();
}

Place ReadingArea::place() const
{
    const QString table = bookTableName(lblbook->text());
    return {version(), table.isEmpty() ? lblbook->text() : table, platform::leadingNumber(lblc->text()), m_shownVerse, m_shownLastVerse};
}

void ReadingArea::fullNavigation(const QString &book, const QString &chapter)
{
    lblbook->setText(QString());
    lblbk->setText(book);
    lblbook->setText(book);
    lblc->setText(QString());
    lblc->setText(chapter);
}

void ReadingArea::quickNavigation(const QString &book, const QString &chapter)
{
    quickOrder(book, chapter, 0, 0);
}

void ReadingArea::quickOrder(const QString &book, const QString &chapter, int verse, int lastVerse)
{
    const QString before = lblbk->text();
    lblc->setText(QString());
    lblbk->setText(book);
    lblbook->setText(book);
    refreshIfAnotherBook(before);
    m_landVerse = verse;
    m_landLastVerse = lastVerse;
    lblc->setText(chapter);
    m_landVerse = 0;
    m_landLastVerse = 0;
}

// The change of lblbk cannot refresh the book while the chapter is empty (its guard), so the
// quick order refreshes it here, once, and only when the book is another one. A smaller range
// pulls the scroll bar's value down with it; that is no chapter to load (the chapter load sets
// the value afterwards).
void ReadingArea::refreshIfAnotherBook(const QString &before)
{
    if (lblbk->text().isEmpty() || lblbk->text().compare(before, Qt::CaseInsensitive) == 0)
        return;
    const QSignalBlocker quiet(scr);
    refreshBook();
}

void ReadingArea::showChapter(const QString &chapter)
{
    lblc->setText(QString());
    lblc->setText(chapter);
}

void ReadingArea::goTo(const Place &place)
{
    if (place.version != version())
        setVersion(place.version);
    quickOrder(place.book, QString::number(place.chapter), place.verse, place.lastVerse);
}

void ReadingArea::goToVerse(const QString &book, int chapter, int verse, int lastVerse)
{
    goTo({version(), book, chapter, verse, lastVerse});
}

void ReadingArea::openSearchHit(const QString &book, int chapter, int verse)
{
    quickOrder(book, QString::number(chapter), verse, 0);
}

void ReadingArea::openConcordanceVerse(const QString &book, int chapter, int verse)
{
    quickOrder(book, QString::number(chapter), verse, 0);
}

void ReadingArea::openBookmark(const QString &book, const QString &chapter)
{
    quickOrder(book, chapter, 0, 0);
}

void ReadingArea::openStory(const QString &book, const QString &chapter)
{
    quickOrder(book, chapter, 0, 0);
}

void ReadingArea::showBookLabel(const QString &book)
{
    lblbk->setText(book);
    followBookInList();
}

void ReadingArea::nextChapter()
{
    const int current = platform::leadingNumber(lblc->text());
    const int last = chapterCount(lblbk->text()).value_or(std::numeric_limits<int>::max());
    if (current >= last)
        return;
    lblc->setText(QString::number(current + 1));
}

bool ReadingArea::back()
{
    return walk(m_history.back());
}

bool ReadingArea::forward()
{
    return walk(m_history.forward());
}

bool ReadingArea::walk(std::optional<Place> place)
{
    if (!place)
        return false;
    m_walking = true;
    goTo(*place);
    m_walking = false;
    Q_EMIT historyChanged();
    return true;
}

std::optional<int> ReadingArea::chapterCount(const QString &book)
{
    const auto count = m_chapters.chapterCount(m_dataFolder, book);
    if (count && *count >= 1)
        return count;
    return std::nullopt;
}

std::optional<int> ReadingArea::verseCount(const QString &book, int chapter)
{
    const auto lines = m_books.read(m_textFolder, book, version());
    if (!lines || lines->isEmpty() || chapter < 1)
        return std::nullopt;
    // The counts of the last book asked for, kept while the book cache hands out the same lines
    // (holding them keeps them from being replaced unseen).
    if (m_countedLines.constData() != lines->constData()) {
        m_countedLines = *lines;
        m_verseCounts.clear();
        for (const QString &line : *lines) {
            if (isChapterMarker(line))
                m_verseCounts.append(0);
            else if (!m_verseCounts.isEmpty() && isVerseLine(line))
                m_verseCounts.last() = std::max(m_verseCounts.last(), platform::leadingNumber(line));
        }
    }
    const int highest = m_verseCounts.value(chapter - 1);
    if (highest < 1)
        return std::nullopt;
    return highest;
}

bool ReadingArea::exists(const Place &place)
{
    const QString book = bookTableName(place.book);
    if (book.isEmpty() || place.chapter < 1 || place.verse < 0 || place.lastVerse < 0)
        return false;
    if (const auto chapters = chapterCount(book); chapters && place.chapter > *chapters)
        return false;
    if (place.verse > 0) {
        if (const auto verses = verseCount(book, place.chapter); verses && std::max(place.verse, place.lastVerse) > *verses)
            return false;
    }
    return true;
}

void ReadingArea::setVersion(Version chosen)
{
    const bool kjv = chosen == Version::Kjv;
    {
        const QSignalBlocker quietK(optk);
        const QSignalBlocker quietN(optn);
        (kjv ? optk : optn)->setChecked(true);
    }
    m_textFolder = platform::resolvePath(m_dataFolder, QString::fromLatin1(kjv ? kjvFolderName : newFolderName));
    LBLVR->setText(versionCaption(m_textFolder, chosen));
}

void ReadingArea::selectVersion(Version chosen)
{
    setVersion(chosen);
    showChapter(QStringLiteral("1"));
}

void ReadingArea::start(const Place &place, int topLine)
{
    if (place.version != version())
        setVersion(place.version);
    m_landVerse = place.verse;
    m_landLastVerse = place.lastVerse;
    fullNavigation(place.book, QString::number(place.chapter));
    m_landVerse = 0;
    m_landLastVerse = 0;
    refreshBook();
    const QTextBlock top = rtxt->document()->findBlockByNumber(topLine);
    if (topLine > 0 && top.isValid())
        rtxt->verticalScrollBar()->setValue(top.firstLineNumber());
}

int ReadingArea::topLine() const
{
    return rtxt->cursorForPosition(QPoint(0, 0)).blockNumber();
}

void ReadingArea::refreshBook()
{
    getchaps();
    Q_EMIT bookRefreshed();
}

QTextDocument *ReadingArea::document() const
{
    return rtxt->document();
}

QPlainTextEdit *ReadingArea::view() const
{
    return rtxt;
}

void ReadingArea::setBookChangeResetsScrollBar(std::function<bool()> resets)
{
    m_resetsScrollBar = std::move(resets);
}

void ReadingArea::lblbkChange()
{
    if (lblbk->text().isEmpty() || lblc->text().isEmpty() || lblc->text() == QLatin1String("00"))
        return;
    if (m_resetsScrollBar())
        setScrValue(1);
    refreshBook();
}

void ReadingArea::lblcChange()
{
    if (lblc->text().isEmpty() || lblbook->text().isEmpty())
        return;
    loadChapter();
}

void ReadingArea::loadChapter()
{
    const int chapter = platform::leadingNumber(lblc->text());
    const auto bookLines = m_books.read(m_textFolder, lblbook->text(), version());
    const QStringList lines = bookLines ? cutChapter(*bookLines, chapter) : QStringList();
    rtxt->document()->setPlainText(displayText(lines));
    setScrValue(chapter);
    m_shownVerse = m_landVerse;
    m_shownLastVerse = m_landLastVerse;
    land(lines, m_shownVerse, m_shownLastVerse);
    // Once the view has shown or hidden its scroll bar for the chapter (a queued step of its
    // own), and before the window repaints (its request waits behind every queued call).
    QMetaObject::invokeMethod(this, &ReadingArea::layOutLinesInSight, Qt::QueuedConnection);
    followBookInList();
    recordPlace();
    Q_EMIT chapterLoaded();
}

void ReadingArea::markVerse(int verse)
{
    land({}, verse, verse);
}

void ReadingArea::setVerseMarkColour(const QColor &colour)
{
    m_markColour = colour;
    QList<QTextEdit::ExtraSelection> marks = rtxt->extraSelections();
    for (QTextEdit::ExtraSelection &mark : marks)
        mark.format.setBackground(colour);
    rtxt->setExtraSelections(marks);
}

// Marks the verses from `verse` to `lastVerse` (each verse line whose number is in the run)
// and scrolls the first of them into sight, about a quarter down the view, so the lines before
// it stay in view as well. No verse (0) clears the marks.
void ReadingArea::land(const QStringList &lines, int verse, int lastVerse)
{
    m_marked.clear();
    QList<QTextEdit::ExtraSelection> marks;
    QTextBlock first;
    if (verse > 0) {
        const int last = std::max(verse, lastVerse);
        QTextCharFormat soft;
        soft.setBackground(m_markColour);
        soft.setProperty(QTextFormat::FullWidthSelection, true);
        // The view holds one block per line, unless a long line was shown cut into several.
        const QTextDocument *document = rtxt->document();
        const bool linePerBlock = lines.size() == document->blockCount();
        qsizetype index = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++index) {
            const QString line = linePerBlock ? lines.at(index) : block.text();
            if (!isVerseLine(line))
                continue;
            const int number = platform::leadingNumber(line);
            if (number < verse || number > last || m_marked.contains(number))
                continue;
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            marks.append({cursor, soft});
            m_marked.append(number);
            if (!first.isValid())
                first = block;
        }
    }
    if (first.isValid()) {
        QAbstractTextDocumentLayout *layout = rtxt->document()->documentLayout();
        const qreal room = rtxt->viewport()->height() / 4.0;
        qreal above = 0;
        QTextBlock top = first;
        while (top.previous().isValid()) {
            const qreal height = layout->blockBoundingRect(top.previous()).height();
            if (above + height > room)
                break;
            above += height;
            top = top.previous();
        }
        // With its updates off the view takes the new top line as it is, instead of measuring
        // every line between the old top and the new one to scroll its pixels.
        rtxt->viewport()->setUpdatesEnabled(false);
        rtxt->verticalScrollBar()->setValue(top.firstLineNumber());
        rtxt->viewport()->setUpdatesEnabled(true);
    }
    // After the scroll: the marks' repaint then lays out the lines in sight there, which the
    // view paints next, instead of the chapter's first lines.
    rtxt->setExtraSelections(marks);
}

// The view counts a line per verse it has not laid out yet, and learns a wrapped verse's lines
// as it paints it; then its scroll bar's range changes and the window repaints a second time.
// Laid out before the paint, the lines in sight give the scroll bar its range in the one repaint.
void ReadingArea::layOutLinesInSight()
{
    const QTextDocument *document = rtxt->document();
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    const int room = rtxt->viewport()->height();
    qreal height = 0;
    for (QTextBlock block = document->findBlockByLineNumber(rtxt->verticalScrollBar()->value());
         block.isValid() && height < room; block = block.next())
        height += layout->blockBoundingRect(block).height();
}

void ReadingArea::followBookInList()
{
    const int row = int(bookTable().indexOf(bookTableName(lblbk->text())));
    if (row < 0 || row >= lst->count() || lst->currentRow() == row)
        return;
    const QSignalBlocker quiet(lst);
    lst->setCurrentRow(row);
    lst->scrollToItem(lst->currentItem());
}

// Every chapter shown that exists is a place of the history; a step back or forward only
// arrives at one.
void ReadingArea::recordPlace()
{
    const Place shown = place();
    if (bookTableName(shown.book).isEmpty() || shown.chapter < 1)
        return;
    if (const auto chapters = chapterCount(shown.book); chapters && shown.chapter > *chapters)
        return;
    if (m_walking)
        m_history.arrived(shown);
    else
        m_history.visit(shown);
    Q_EMIT historyChanged();
}

void ReadingArea::setScrValue(int value)
{
    if (value >= scr->minimum() && value <= scr->maximum())
        scr->setValue(value);
}

void ReadingArea::getchaps()
{
    const auto count = m_chapters.chapterCount(m_dataFolder, lblbk->text());
    if (count && *count >= scr->minimum())
        scr->setMaximum(*count);
    setScrValue(platform::leadingNumber(lblc->text()));
}

void ReadingArea::lstChoose(int row)
{
    if (row < 0 || row >= lst->count())
        return;
    WaitCursor wait;
    fullNavigation(lst->item(row)->text(), QStringLiteral("1"));
}

} // namespace text
