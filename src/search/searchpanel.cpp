/*
 * Searches for one or two terms, either in the open book within the click or through the whole
 * text in timed steps, and lists the references found. A whole-text search goes from startPass()
 * to tmrbTimer(), which feeds the pass's growing hit list to ResultsModel until no book is left or
 * stopPass() ends it. The concordance maker takes the same path through runPass(), while
 * m_building keeps the controls disabled. A clicked line is parsed back into a reference, its
 * chapter is opened and the terms are coloured. The list must be emptied before a new search,
 * since the model otherwise only grows.
 */
#include "searchpanel.h"
#include "platform/programtitle.h"

#include "platform/twips.h"
#include "search/hiliteall.h"
#include "search/reference.h"
#include "text/booktable.h"
#include "text/readingarea.h"
#include "text/readingcolours.h"

#include <QAbstractListModel>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using platform::twipsRect;

namespace search {

namespace {

const QString serif = QStringLiteral("Times New Roman");
using platform::programTitle;

QLineEdit *makeBox(const QString &name, const QRect &place, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setFont(designFont(serif, 12, false));
    return box;
}

QRadioButton *makeOption(const QString &name, const QString &caption, const QRect &place, QWidget *parent)
{
    auto *option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    option->setGeometry(place);
    option->setFont(designFont(serif, 12));
    return option;
}

} // namespace

// The results list's lines. A pass adds a tick's hits in one insertion, so even tens of
// thousands of lines arrive without a repaint per line.
class ResultsModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // A valid parent is itself a line, and lines have no children: answering 0 keeps the list
    // flat.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_lines.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_lines.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        return m_lines.at(index.row());
    }

    const QStringList &lines() const { return m_lines; }
    // `lines` holds the lines shown so far and more behind them: one insertion for the new
    // ones, sharing the list instead of copying it.
    void extend(const QStringList &lines)
    {
        // A list no longer than the one shown counts as nothing new. A new search therefore needs
        // clear() first, or its lines would be ignored until they outnumber the old ones.
        if (lines.size() <= m_lines.size())
            return;
        // With 40 lines shown and 55 given, rows 40 to 54 are announced: the last row is
        // inclusive, hence the - 1.
        beginInsertRows(QModelIndex(), int(m_lines.size()), int(lines.size() - 1));
        m_lines = lines;
        endInsertRows();
    }
    void clear()
    {
        if (m_lines.isEmpty())
            return;
        beginResetModel();
        m_lines.clear();
        endResetModel();
    }

private:
    QStringList m_lines;
};

// The reading area's callback holds the panel through a QPointer, so it can still be called after
// the panel is destroyed; it then answers true, as it does for a hidden panel. m_pass works on the
// same library as searchOpenBook(), so a book prepared for one kind of search serves the other.
SearchPanel::SearchPanel(const text::FeatureContext &context, BookLibrary &library, QWidget *parent)
    : FeaturePanel(QStringLiteral("frms"), twipsRect(800, 1800, 4935, 5295), QColor(0xfb, 0xf3, 0xdc),
                   QColor(0xd9, 0xc2, 0x8e), parent),
      m_context(context), m_library(library), m_pass(m_library)
{
    setFrameShape(QFrame::Box);
    createControls();
    hide();
    // While this panel is open, a change of book keeps the chapter scroll bar's value.
    m_context.reading->setBookChangeResetsScrollBar([panel = QPointer<SearchPanel>(this)] { return !panel || panel->isHidden(); });
}

SearchPanel::~SearchPanel() = default;

// Builds the controls once, all owned by the panel or by frmscale through Qt parenthood, and
// connects them last, so that the initial values set here reach no slot. Places inside frmscale
// are measured from its own corner.
void SearchPanel::createControls()
{
    QLabel *title = makeLabel(QStringLiteral("searchTitle"), QStringLiteral("SEARCH"), QRect(0, platform::twipsToPixels(120), width(), platform::twipsToPixels(375)), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(designFont(serif, 14.25));
    setColours(title, QColor(0, 0, 0x80));

    makeLabel(QStringLiteral("searchFor"), QStringLiteral("for"), twipsRect(240, 660, 480, 330), this)->setFont(designFont(serif, 12));
    txts = makeBox(QStringLiteral("txts"), twipsRect(720, 600, 3975, 375), this);
    makeLabel(QStringLiteral("searchAnd"), QStringLiteral("and"), twipsRect(240, 1080, 480, 330), this)->setFont(designFont(serif, 12));
    txts2 = makeBox(QStringLiteral("txts2"), twipsRect(720, 1020, 3975, 375), this);

    op1 = makeOption(QStringLiteral("op1"), QStringLiteral("Book"), twipsRect(720, 1500, 1095, 330), this);
    SSOption1 = makeOption(QStringLiteral("SSOption1"), QStringLiteral("Bible"), twipsRect(1860, 1500, 1095, 330), this);
    SSOption1->setChecked(true);
    Command22 = makeButton(QStringLiteral("Command22"), QStringLiteral("Search"), twipsRect(3240, 1470, 1455, 375), this);

    m_results = new ResultsModel(this);
    lsts = new QListView(this);
    lsts->setObjectName(QStringLiteral("lsts"));
    lsts->setAccessibleName(QStringLiteral("Matches"));
    lsts->setGeometry(twipsRect(240, 1980, 4455, 2235));
    // Lets the view measure one line for all of them, which matters with tens of thousands of
    // lines.
    lsts->setUniformItemSizes(true);
    lsts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsts->setSelectionMode(QAbstractItemView::SingleSelection);
    lsts->setFont(designFont(serif, 12, false));
    lsts->setModel(m_results);

    makeLabel(QStringLiteral("Label27"), QStringLiteral("Matches"), twipsRect(240, 4320, 855, 330), this)->setFont(designFont(serif, 10));
    text5 = makeLabel(QStringLiteral("text5"), QStringLiteral("00"), twipsRect(1110, 4320, 975, 330), this);
    text5->setFont(designFont(serif, 10));
    cmdadd = makeButton(QStringLiteral("cmdadd"), QStringLiteral("Add to Concordance"), twipsRect(2160, 4290, 2535, 375), this);
    cmdadd->setEnabled(false);
    Command20 = makeButton(QStringLiteral("Command20"), QStringLiteral("Close Search"), twipsRect(1380, 4770, 2175, 375), this);

    // Created after its siblings, so it is stacked above them and covers the boxes, the options
    // and the list while it shows. It ends at 600 + 4215 = 4815 twips and Command20 starts at
    // 4770, so nearly all of Close Search stays in reach.
    frmscale = new PaintedPanel(QStringLiteral("frmscale"), twipsRect(240, 600, 4455, 4215), QColor(0xe8, 0xf0, 0xff), QColor(0x9a, 0xb4, 0xe0), this);
    frmscale->setFrameShape(QFrame::Box);
    makeLabel(QStringLiteral("Label28"), QStringLiteral("Searching"), twipsRect(240, 840, 3975, 375), frmscale)->setAlignment(Qt::AlignCenter);
    text7 = makeLabel(QStringLiteral("text7"), QStringLiteral("Chapter"), twipsRect(240, 1320, 3975, 495), frmscale);
    text7->setAlignment(Qt::AlignCenter);
    text7->setFont(designFont(serif, 15.75));
    setColours(text7, QColor(0, 0, 0x80));
    pbar = new QProgressBar(frmscale);
    pbar->setObjectName(QStringLiteral("pbar"));
    pbar->setGeometry(twipsRect(480, 2160, 3495, 375));
    pbar->setRange(0, WholeTextPass::bookCount);
    pbar->setValue(0);
    pbar->setTextVisible(false);
    Command25 = makeButton(QStringLiteral("Command25"), QStringLiteral("Cancel"), twipsRect(1500, 3000, 1455, 375), frmscale);
    frmscale->hide();

    tmrb = new QTimer(this);
    tmrb->setObjectName(QStringLiteral("tmrb"));
    // An interval of 0 fires as soon as the event loop has handled its waiting events, so input
    // and repaints get their turn between ticks.
    tmrb->setInterval(0);

    connect(txts, &QLineEdit::textChanged, this, &SearchPanel::boxChange);
    connect(txts2, &QLineEdit::textChanged, this, &SearchPanel::boxChange);
    connect(Command22, &QPushButton::clicked, this, &SearchPanel::Command22Click);
    connect(tmrb, &QTimer::timeout, this, &SearchPanel::tmrbTimer);
    connect(Command25, &QPushButton::pressed, this, [this] { Command22->setCursor(Qt::WaitCursor); });
    connect(Command20, &QPushButton::pressed, this, [this] { Command22->setCursor(Qt::WaitCursor); });
    connect(Command25, &QPushButton::clicked, this, &SearchPanel::Command25Click);
    connect(Command20, &QPushButton::clicked, this, &SearchPanel::Command20Click);
    connect(lsts, &QListView::clicked, this, &SearchPanel::lstsClick);
    connect(cmdadd, &QPushButton::clicked, this, &SearchPanel::cmdaddClick);
}

bool SearchPanel::prepare(bool fromButton)
{
    clearResults();
    // Only noted here, since the panel is not shown yet; showEvent() uses the flag up, so a later
    // show without prepare() leaves the focus alone.
    m_focusOnShow = fromButton;
    return true;
}

void SearchPanel::showEvent(QShowEvent *event)
{
    FeaturePanel::showEvent(event);
    if (m_focusOnShow) {
        m_focusOnShow = false;
        txts->setFocus();
    }
}

QStringList SearchPanel::results() const
{
    return m_results->lines();
}

void SearchPanel::clearResults()
{
    m_results->clear();
    clearCount();
}

void SearchPanel::clearCount()
{
    text5->setText(QString());
}

// The hit is remembered even while building keeps the button disabled, so that setBuilding(false)
// can enable it afterwards.
void SearchPanel::enableAdd()
{
    m_anyHit = true;
    cmdadd->setEnabled(!m_building);
}

// No matches leave the label empty instead of showing 0.
void SearchPanel::showCount(int count)
{
    text5->setText(count > 0 ? QString::number(count) : QString());
}

void SearchPanel::boxChange(const QString &text)
{
    // The pass searches with the terms it started with; new terms need a new search.
    if (m_pass.running() && !m_building)
        stopPass();
    // Emptying a box stops a reader's pass but leaves the lines found so far in the list.
    if (text.isEmpty())
        return;
    // A finished search disables Command22; typing something into either box is what enables it
    // again.
    Command22->setEnabled(!m_building);
    frmscale->hide();
    clearResults();
}

void SearchPanel::Command22Click()
{
    const Terms terms{txts->text(), txts2->text()};
    if (terms.first.isEmpty() && terms.second.isEmpty())
        return;
    // A pass still running gives way: its hits would land behind the new ones.
    tmrb->stop();
    // Stopped directly and not through stopPass(), which would send passCancelled() for a pass
    // that is merely being replaced.
    m_pass.stop();
    if (op1->isChecked())
        Command22->setCursor(Qt::WaitCursor);
    pbar->setValue(0);
    clearResults();
    // Kept apart from the box: emptying the box leaves the list standing, and Add must still name
    // the search that filled it.
    m_listWord = terms.first;
    m_listVersion = m_context.reading->version();
    if (op1->isChecked())
        searchOpenBook(terms);
    else
        startPass(terms);
}

void SearchPanel::searchOpenBook(const Terms &terms)
{
    text::ReadingArea *reading = m_context.reading;
    const QString stem = reading->bookStem();
    // A name the table lacks gives -1, which book() answers with null and NotFound, so it needs no
    // test of its own.
    const int index = int(text::bookTable().indexOf(text::bookTableName(stem)));
    platform::FileError why = platform::FileError::NotFound;
    const PreparedBook *book = m_library.book(reading->textFolder(), reading->version(), index, &why);
    if (!book) {
        // Command22 is left enabled on this path, unlike after a completed search, so the same
        // terms can be tried again.
        Command22->unsetCursor();
        // Named from the data folder, as the report names the folder: "KJV/Ruth.txt".
        const QString path = text::bookFilePath(reading->textFolder(), stem, reading->version()).value_or(stem);
        if (m_context.reporterr)
            m_context.reporterr(platform::failureNumber(why), QDir(m_context.dataFolder).relativeFilePath(path));
        return;
    }
    const ScanResult found = scanBook(*book, stem, Scope::OpenBook, terms);
    m_results->extend(found.hits);
    showCount(found.count);
    if (found.count > 0)
        enableAdd();
    frmscale->hide();
    m_context.services.beeper->beep();
    m_context.services.beeper->beep();
    Command22->setEnabled(false);
    Command22->unsetCursor();
}

// The terms, folder and version are handed to the pass here and stay fixed until its end. The
// caller has already emptied the list. The timer is started before the direct call to tmrbTimer()
// because that call stops it again when the first tick finishes the pass.
void SearchPanel::startPass(const Terms &terms)
{
    text7->setText(text::bookTable().first());
    pbar->setRange(0, WholeTextPass::bookCount);
    m_pass.start(m_context.reading->textFolder(), m_context.reading->version(), terms);
    tmrb->start();
    // The first books at once: a search that fits in one tick is over before anything repaints,
    // and its progress panel need not be shown at all.
    tmrbTimer();
    if (m_pass.running())
        frmscale->show();
}

void SearchPanel::tmrbTimer()
{
    if (!m_pass.running()) { // a tick that comes after the pass was stopped
        tmrb->stop();
        return;
    }
    const bool more = m_pass.tick();
    // hits() holds everything since the start, not just this tick's share; extend() adds the part
    // not yet shown.
    m_results->extend(m_pass.hits());
    pbar->setValue(m_pass.booksDone());
    showCount(m_pass.count());
    if (m_pass.count() > 0)
        enableAdd();
    if (more) {
        // Names the book the next tick begins with, since those before it are done.
        text7->setText(m_pass.nextBookName());
        return;
    }
    tmrb->stop();
    frmscale->hide();
    Command22->setEnabled(false);
    Command22->unsetCursor();
    // Sent last, with the timer stopped and the controls settled: a receiver may call runPass()
    // from its slot, and nothing after this line disturbs the new pass.
    Q_EMIT passFinished();
}

// Ends a pass before its time; the hits found stay in the list. Calling it with no pass running is
// harmless.
void SearchPanel::stopPass()
{
    const bool wasRunning = m_pass.running();
    tmrb->stop();
    m_pass.stop();
    frmscale->hide();
    // While building, the signal also goes out between two passes, so a cancel at that moment
    // still reaches the concordance maker.
    if (wasRunning || m_building)
        Q_EMIT passCancelled();
}

void SearchPanel::Command25Click()
{
    stopPass();
    Command22->unsetCursor();
}

void SearchPanel::Command20Click()
{
    // The pass is stopped before the list is emptied; a tick in between would fill it again with
    // all hits so far.
    stopPass();
    clearResults();
    // Closing shows chapter 1 of the open book; the book-file label keeps its value.
    m_context.reading->showChapter(QStringLiteral("1"));
    hide();
    frmscale->hide();
    Command22->unsetCursor();
    Q_EMIT closed();
}

void SearchPanel::lstsClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // value() gives an empty string for a row out of range, which parseReference() rejects like
    // any other text that is no reference.
    const auto reference = parseReference(m_results->lines().value(index.row()));
    if (!reference)
        return;
    text::ReadingArea *reading = m_context.reading;
    // The chapter must be opened before the colouring, because the colour lasts only until the
    // document is loaded anew.
    reading->openSearchHit(reference->book, reference->chapter, reference->verse);
    lsts->unsetCursor();
    const QColor termColour = text::readingColours(text::currentColourScheme(m_context.preferences)).term;
    // The terms come from the boxes as they are now, not from the search. An empty first box needs
    // no test, since hiliteall() returns 0 for it.
    hiliteall(reading->document(), txts->text(), termColour);
    if (!txts2->text().isEmpty())
        hiliteall(reading->document(), txts2->text(), termColour);
}

void SearchPanel::cmdaddClick()
{
    // The button stays enabled after the first hit, even once the list has been emptied, so an
    // empty list can get here.
    if (m_results->lines().isEmpty()) {
        m_context.services.dialogs->message(QStringLiteral("There are no search results to add to the Concordance."), programTitle);
        return;
    }
    Q_EMIT addToConcordance(m_listWord, m_listVersion, m_results->lines());
}

void SearchPanel::setBuilding(bool building)
{
    m_building = building;
    for (QWidget *control : {static_cast<QWidget *>(txts), static_cast<QWidget *>(txts2), static_cast<QWidget *>(Command22), static_cast<QWidget *>(cmdadd)})
        control->setEnabled(!building);
    // The loop has treated Add like the other controls; this narrows it again, as Add also needs a
    // hit to have been found.
    cmdadd->setEnabled(!building && m_anyHit);
}

// Searches the whole text whichever option is checked, and replaces a pass still running without
// passCancelled(). When the first tick gets through all books, passFinished() is sent before this
// method returns, so the caller must be ready for it beforehand.
void SearchPanel::runPass(const QString &word)
{
    {
        // Without the blocker, setText() would run boxChange(), which hides the progress panel
        // and, outside building, stops a running pass.
        const QSignalBlocker quiet(txts);
        txts->setText(word);
    }
    clearResults();
    pbar->setValue(0);
    m_listWord = word;
    m_listVersion = m_context.reading->version();
    startPass({word, txts2->text()});
}

} // namespace search
