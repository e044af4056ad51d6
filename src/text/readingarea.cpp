#include "readingarea.h"

#include "booktable.h"
#include "chapterindex.h"
#include "platform/changelabel.h"
#include "platform/panelkit.h"
#include "platform/textfile.h"
#include "platform/twips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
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
    lblc->setText(QString());
    lblbk->setText(book);
    lblbook->setText(book);
    lblc->setText(chapter);
}

void ReadingArea::showChapter(const QString &chapter)
{
    lblc->setText(QString());
    lblc->setText(chapter);
}

void ReadingArea::setBook(const QString &book)
{
    lblbk->setText(book);
}

void ReadingArea::setBookStem(const QString &stem)
{
    lblbook->setText(stem);
}

void ReadingArea::setChapter(const QString &chapter)
{
    lblc->setText(chapter);
}

void ReadingArea::nextChapter()
{
    const int current = platform::leadingNumber(lblc->text());
    if (current == std::numeric_limits<int>::max())
        return;
    lblc->setText(QString::number(current + 1));
}

void ReadingArea::selectVersion(Version chosen)
{
    const bool kjv = chosen == Version::Kjv;
    {
        const QSignalBlocker quietK(optk);
        const QSignalBlocker quietN(optn);
        (kjv ? optk : optn)->setChecked(true);
    }
    m_textFolder = platform::resolvePath(m_dataFolder, QString::fromLatin1(kjv ? kjvFolderName : newFolderName));
    LBLVR->setText(versionCaption(m_textFolder, chosen));
    showChapter(QStringLiteral("1"));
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
    rtxt->document()->setPlainText(bookLines ? displayText(cutChapter(*bookLines, chapter)) : QString());
    setScrValue(chapter);
    Q_EMIT chapterLoaded();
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
