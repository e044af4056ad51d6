/*
 * Shows one chapter in two versions side by side, a row per verse, and prints or exports the same
 * comparison. Opening the window or loading a chapter in the reading area runs refresh, which
 * reads both books, pairs their verses and gives the rows to the table model. The delegate takes
 * text and marks from that model and keeps a layout per cell, which serves both row heights and
 * painting. Kept layouts are found by cell position, so they must be forgotten before rows or
 * marks change. Rows in sight are fitted first, the rest from an idle timer. A click on a verse
 * leads back to the reading area.
 */
#include "comparewindow.h"

#include "comparisondocument.h"
#include "platform/preferences.h"
#include "platform/qtservices.h"
#include "platform/textfile.h"
#include "text/featurecontext.h"
#include "text/readinglook.h"
#include "text/readingarea.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QSignalBlocker>

namespace compare {

namespace {

const QString windowCaption = QStringLiteral("Compare Versions");
const QString placeKey = QStringLiteral("compare.window");
const QString marksKey = QStringLiteral("compare.marks");
// In each colour pair the text colour draws just the underline of a mark; the words themselves
// keep the palette's text colour.
const QColor markBackground(0xff, 0xe6, 0x8c);
const QColor markText(0x20, 0x18, 0x00);
// On a dark reading background.
const QColor darkMarkBackground(0x7a, 0x5c, 0x10);
const QColor darkMarkText(0xff, 0xf4, 0xd0);

// A verse longer than this is shown cut in the table (it is compared and printed whole):
// laying out megabytes in a table cell on every paint would freeze the window.
constexpr qsizetype shownLength = 10000;
// Pixels left free on all four sides of a cell. Painting, the size hint and the provisional row
// height all count with it, so they must go on using the same value.
constexpr int cellMargin = 4;

// The order matters: column minus 1 is the side, 0 for left and 1 for right, which indexes the
// captions. The number column gives -1, which matches no side.
enum Column { NumberColumn, LeftColumn, RightColumn };

} // namespace

// The rows of the window: verse number, left text, right text; the marks per cell.
class VerseTableModel final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<VersePair> rows)
    {
        // The rows are swapped between the two reset calls, so the table drops what it knew of the
        // old ones. Neither the delegate's layouts nor the fitted heights are renewed here: the
        // caller forgets the first beforehand and fits the rows afterwards.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QList<VersePair> &rows() const { return m_rows; }

    void setCaptions(const QString &left, const QString &right, int shownSide)
    {
        if (left == m_captions[0] && right == m_captions[1] && shownSide == m_shownSide)
            return; // no heading to paint again
        // The captions also go into tooltips and accessible texts, which are built on request, so
        // just the two headings need a signal.
        m_captions[0] = left;
        m_captions[1] = right;
        m_shownSide = shownSide;
        Q_EMIT headerDataChanged(Qt::Horizontal, LeftColumn, RightColumn);
    }
    QString caption(int side) const { return m_captions[side]; }

    void setMarksShown(bool shown)
    {
        // An empty model has no last row to name (the index would be row -1), hence the test. The
        // signal makes the table repaint, but the delegate paints the marks it has kept, so it
        // must have forgotten them before this call.
        m_marks = shown;
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, LeftColumn), index(int(m_rows.size()) - 1, RightColumn));
    }

    // The text a cell shows and the marks inside it.
    QString shownText(const QModelIndex &index) const
    {
        // A verse of 12,000 characters comes out as its first 10,000 plus a blank and an ellipsis,
        // 10,002 in all. Marks are counted in positions of the full text, which the cut leaves
        // unchanged.
        const QString &text = fullText(index);
        return text.size() > shownLength ? text.left(shownLength) + QStringLiteral(" \u2026") : text;
    }
    QList<TextSpan> marks(const QModelIndex &index) const
    {
        // Returns the spans clipped to the part of the verse that is shown, so that no mark
        // reaches the ellipsis. Leaving the loop at the first span beyond the cut relies on the
        // spans coming in ascending order of start.
        if (!m_marks || index.column() == NumberColumn)
            return {};
        const VersePair &row = m_rows.at(index.row());
        QList<TextSpan> spans;
        for (TextSpan span : index.column() == LeftColumn ? row.difference.left : row.difference.right) {
            if (span.start >= shownLength)
                break;
            // A span at 9,990 of length 30 keeps 10 characters. The copy is shortened, not the
            // row's own span, which the printed page still needs whole.
            span.length = std::min(span.length, shownLength - span.start);
            spans.append(span);
        }
        return spans;
    }

    // A valid parent is a cell, and cells of a flat table have no children; item models must
    // answer 0 there.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const VersePair &row = m_rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == NumberColumn ? row.number : shownText(index);
        case Qt::AccessibleTextRole:
            // The number cell speaks for the whole row, both versions included, while a text cell
            // speaks for its own side alone.
            if (index.column() == NumberColumn)
                return QStringLiteral("verse %1, %2, %3").arg(row.number, spoken(row, 0), spoken(row, 1));
            return spoken(row, index.column() - 1);
        case Qt::ToolTipRole:
            if (index.column() == NumberColumn)
                return {};
            // Whether a verse is missing is told by the row's flags, not by an empty text.
            if (!present(row, index.column() - 1))
                return QStringLiteral("The %1 has no verse %2 in this chapter.").arg(m_captions[index.column() - 1], row.number);
            if (fullText(index).size() > shownLength)
                return QStringLiteral("This verse is %1 characters long; the first %2 are shown here.")
                    .arg(fullText(index).size())
                    .arg(shownLength);
            return {};
        case Qt::TextAlignmentRole:
            return index.column() == NumberColumn ? QVariant(Qt::AlignRight | Qt::AlignTop) : QVariant(Qt::AlignLeft | Qt::AlignTop);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Rows have no headings of their own; the verse number is an ordinary column.
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return section == NumberColumn ? QStringLiteral("Verse") : m_captions[section - 1];
        if (role == Qt::ToolTipRole && section - 1 == m_shownSide)
            return QStringLiteral("The version the main window shows");
        if (role == Qt::FontRole && section - 1 == m_shownSide) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    static bool present(const VersePair &row, int side) { return side == 0 ? row.inLeft : row.inRight; }
    const QString &fullText(const QModelIndex &index) const
    {
        const VersePair &row = m_rows.at(index.row());
        return index.column() == LeftColumn ? row.left : row.right;
    }
    QString spoken(const VersePair &row, int side) const
    {
        // The spoken text is cut at the same length as the shown one, but without an ellipsis.
        const QString text = present(row, side) ? (side == 0 ? row.left : row.right).left(shownLength)
                                                : QStringLiteral("not in this version");
        return m_captions[side] + QStringLiteral(": ") + text;
    }

    QList<VersePair> m_rows;
    QString m_captions[2];
    int m_shownSide = 0;
    bool m_marks = true;
};

// Paints a verse cell as wrapped text with its marks (underlined on a soft background, so they
// show without colour too); row heights come from the same layout, which is kept for painting.
class MarkedTextDelegate final : public QStyledItemDelegate
{
public:
    // The model is kept under its own type because shown text and marks are asked for by direct
    // calls, not through item roles.
    MarkedTextDelegate(VerseTableModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    // The cells' text or marks changed: lay them out anew.
    void forget() { m_cells.clear(); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Verse numbers need no wrapping or marks, so the standard delegate paints them, with the
        // alignment the model gives.
        if (index.column() == NumberColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // initStyleOption has just filled in the text. With it cleared, the style draws the
        // background, selection and focus, and the wrapped text is drawn further down without
        // appearing twice.
        item.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        // The margins are taken off the width just as sizeHint does it: 300 pixels give 292 in
        // both. With equal widths painting finds the layout made for the height; with different
        // ones each call would lay the text out anew.
        const QRect area = option.rect.adjusted(cellMargin, cellMargin, -cellMargin, -cellMargin);
        const Cell &cell = cellFor(index, option, area.width());
        painter->save();
        // A row not fitted yet stands at two lines, and without the clip a longer verse would be
        // drawn over the rows beneath.
        painter->setClipRect(option.rect);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // Marks come before the text, since a box filled afterwards would cover the words. Their
        // positions are relative to the layout and are moved to the cell here, so scrolling leaves
        // the kept cell valid.
        if (!cell.marks.isEmpty()) {
            const bool dark = cell.dark;
            painter->setPen(QPen(dark ? darkMarkText : markText, 1));
            for (const Cell::Mark &mark : cell.marks) {
                const QRectF box = mark.box.translated(area.topLeft());
                painter->fillRect(box, dark ? darkMarkBackground : markBackground);
                painter->drawLine(QPointF(box.left(), area.top() + mark.underline), QPointF(box.right(), area.top() + mark.underline));
            }
        }
        painter->setPen(text);
        cell.layout->draw(painter, area.topLeft());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() == NumberColumn)
            return QStyledItemDelegate::sizeHint(option, index);
        const int width = option.rect.width() - 2 * cellMargin;
        // The table takes the tallest cell of a row as its height. Three lines of 20 pixels give
        // 60, and with both margins 68.
        return {width, cellFor(index, option, width).height + 2 * cellMargin};
    }

private:
    // One laid-out cell. Width, darkness and font record what it was made for; when one of them no
    // longer fits, cellFor builds it again.
    struct Cell
    {
        int width = 0;
        bool dark = false;
        QFont font;
        int height = 0;
        // A QTextLayout cannot be copied; the shared pointer keeps the cell itself copyable.
        std::shared_ptr<QTextLayout> layout;
        struct Mark
        {
            QRectF box;
            qreal underline;
        };
        QList<Mark> marks;
    };

    // Finds or builds the layout of a cell. The reference points into the hash, and a later call
    // that adds a cell may move it, so use it before asking for the next one.
    const Cell &cellFor(const QModelIndex &index, const QStyleOptionViewItem &option, int width) const
    {
        // The floor keeps the line width positive in a very narrow column, where taking off the
        // margins could leave zero or less.
        width = std::max(40, width);
        const bool dark = option.palette.color(QPalette::Base).lightness() < 128;
        // Columns run from 0 to 2 and fit in two bits: row 5, right column, gives 5 * 4 + 2 = 22.
        // A key not seen before creates an empty cell, recognised below by its missing layout.
        Cell &cell = m_cells[(quint64(index.row()) << 2) | quint64(index.column())];
        // Neither text nor marks are compared here, which is why forget has to be called when they
        // change. A new font or width needs no such call.
        if (cell.layout && cell.width == width && cell.dark == dark && cell.font == option.font)
            return cell;
        cell.width = width;
        cell.dark = dark;
        cell.font = option.font;
        cell.layout = std::make_shared<QTextLayout>(m_model->shownText(index), option.font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        cell.layout->setTextOption(wrap);
        // Kept shaped, so that painting only draws the glyphs.
        cell.layout->setCacheEnabled(true);
        // Lines are created until the text is used up, each placed under the one before; y ends as
        // the height of them all.
        cell.layout->beginLayout();
        qreal y = 0;
        for (QTextLine line = cell.layout->createLine(); line.isValid(); line = cell.layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        cell.layout->endLayout();
        // The marks are drawn behind and under the text, not as formats of the layout: text of
        // one format draws several times faster.
        cell.marks.clear();
        // A span is split at line ends, one box per line it touches. Characters 50 to 80 with a
        // line break at 62 give the boxes 50 to 62 and 62 to 80.
        for (const TextSpan &span : m_model->marks(index)) {
            const int end = int(span.start + span.length);
            for (int i = 0; i < cell.layout->lineCount(); ++i) {
                const QTextLine line = cell.layout->lineAt(i);
                const int from = std::max(int(span.start), line.textStart());
                const int to = std::min(end, line.textStart() + line.textLength());
                if (from >= to)
                    continue;
                const qreal left = line.cursorToX(from);
                qreal right = line.cursorToX(to);
                // A span that runs on to the next line ends at its last word, not at the blank.
                if (to < end && to > from && m_model->shownText(index).at(to - 1).isSpace())
                    right = line.cursorToX(to - 1);
                // The underline sits 1.5 pixels below the baseline of its own line, so it stays
                // close to the words whatever the line's descent.
                cell.marks.append({QRectF(left, line.y(), right - left, line.height()), line.y() + line.ascent() + 1.5});
            }
        }
        // Rounded up so that the last line is not cut: 52.2 becomes 53. At least one line of the
        // font is counted, so a cell without text still has a height.
        cell.height = int(std::ceil(std::max(y, qreal(QFontMetricsF(option.font).height()))));
        return cell;
    }

    VerseTableModel *m_model;
    // Mutable because Qt declares paint and sizeHint const, while both fill it. It grows with the
    // cells laid out until forget empties it.
    mutable QHash<quint64, Cell> m_cells;
};

CompareWindow::CompareWindow(const text::FeatureContext &context)
    : QMainWindow(nullptr), m_reading(context.reading), m_services(context.services), m_preferences(context.preferences),
      m_dataFolder(context.dataFolder)
{
    setObjectName(QStringLiteral("compareWindow"));
    setWindowTitle(windowCaption);
    setAccessibleName(windowCaption);
    // The controls come first: the reading look below is told to follow the table, which must
    // exist by then.
    createControls();
    createMenu();
    if (m_reading)
        connect(m_reading, &text::ReadingArea::chapterLoaded, this, &CompareWindow::refresh);
    // The reading colours and text size, as the reading view shows them.
    if (context.look) {
        context.look->follow(m_table);
        // While the window is hidden just the font is taken. On the next opening refresh finds
        // that it differs from the font the rows were fitted with, and fits them then.
        connect(context.look, &text::ReadingLook::textSizeChanged, this, [this] {
            takeReadingFont();
            if (isVisible())
                fitRows();
        });
    }
}

bool CompareWindow::takeReadingFont()
{
    QFont font = m_reading->view()->font();
    // Latin text needs no shaping; skipping it makes laying out a row several times cheaper.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    // The comparison comes after the strategy flag is added; the view's plain font would differ
    // from the table's each time.
    if (font == m_table->font())
        return false;
    m_table->setFont(font);
    fitNumberColumn();
    return true;
}

// The verse numbers' column is as wide as its heading or three digits, whichever is wider: a
// width fitted to the contents would be measured over every row whenever a width is asked for.
void CompareWindow::fitNumberColumn()
{
    QHeaderView *header = m_table->horizontalHeader();
    // With a heading of 45 pixels, digits of 27 and a frame margin of 3, the column becomes 45 + 6
    // + 12 = 63 wide. The digits are measured in the table's font, so a new font must be set
    // before this runs.
    const int heading = header->fontMetrics().horizontalAdvance(m_model->headerData(NumberColumn, Qt::Horizontal, Qt::DisplayRole).toString());
    const int digits = QFontMetrics(m_table->font()).horizontalAdvance(QStringLiteral("000"));
    const int margin = 2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 12;
    header->resizeSection(NumberColumn, std::max(heading, digits) + margin);
}

MarkedTextDelegate *CompareWindow::delegate() const
{
    // The cast holds because createControls gives the table this delegate and nothing here
    // replaces it.
    return static_cast<MarkedTextDelegate *>(m_table->itemDelegate());
}

// Fitting a row lays its text out, some 30 µs a cell: the rows in sight are fitted at once, the
// others meanwhile stand at two lines and are fitted a few at a time while the window is idle.
QSize CompareWindow::textColumnWidths() const
{
    // Not a size on the screen: the left column's width and the right one's, packed in one value
    // so that they can be compared in one step.
    return {m_table->columnWidth(LeftColumn), m_table->columnWidth(RightColumn)};
}

void CompareWindow::fitRows()
{
    // Font and widths are noted as the conditions these heights hold for; refresh and the resize
    // timer compare against them to decide whether to fit again.
    m_fittedFont = m_table->font();
    m_fittedWidths = textColumnWidths();
    const QFontMetrics metrics(m_fittedFont);
    // One flag per row, all cleared, and the idle pass starts again from the top. The length must
    // equal the row count, or fitVisibleRows does nothing.
    m_fitted.assign(std::size_t(m_model->rowCount()), 0);
    m_nextToFit = 0;
    {
        // The table hears of no single row's new height: each would have it lay out and repaint
        // the rows again once painted. One layout after all of them, before the paint.
        const QSignalBlocker quiet(m_table->verticalHeader());
        // Sets all rows to the provisional height, 2 * 20 + 8 = 48 for a line spacing of 20. It
        // must precede the fitting, as it would overwrite heights already fitted.
        m_table->verticalHeader()->setDefaultSectionSize(2 * metrics.lineSpacing() + 2 * cellMargin);
        fitVisibleRows();
    }
    // With the header's signals blocked the table has not heard of the new heights, so it is told
    // to lay out its items here.
    m_table->doItemsLayout();
    // The rest waits until the rows in sight have been painted.
    m_fitAfterPaint = m_nextToFit < m_fitted.size();
}

bool CompareWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the paint event before the viewport does. The timer fires from the event
    // loop, thus after this paint, and clearing the flag keeps later paints from starting it
    // again.
    if (event->type() == QEvent::Paint && m_fitAfterPaint && watched == m_table->viewport()) {
        m_fitAfterPaint = false;
        m_fitRest->start();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CompareWindow::fitRow(int row)
{
    if (m_fitted[std::size_t(row)])
        return;
    // Marked before the resize, so that a nested call for the same row, should the resize move the
    // scroll bar, returns at once. The resize asks the delegate for its size hints, which leaves
    // the layouts ready for painting.
    m_fitted[std::size_t(row)] = 1;
    m_table->resizeRowToContents(row);
}

void CompareWindow::fitVisibleRows()
{
    const int rows = m_model->rowCount();
    // The lengths can differ while a new chapter's rows are set but fitRows has not run yet, and a
    // scroll change may call in at that moment. The flags would then belong to other rows.
    if (rows == 0 || m_fitted.size() != std::size_t(rows))
        return;
    // rowAt gives -1 where there is no row. In the loop the position is asked for anew each turn,
    // because a fitted row pushes down those after it: in a 600 pixel viewport 13 rows of 48 begin
    // in sight, but just 6 if each grows to 100.
    const int first = std::max(0, m_table->rowAt(0));
    const int bottom = m_table->viewport()->height();
    for (int row = first; row < rows && m_table->rowViewportPosition(row) < bottom; ++row)
        fitRow(row);
}

void CompareWindow::fitSomeRows()
{
    QElapsedTimer spent;
    spent.start();
    QScrollBar *scroll = m_table->verticalScrollBar();
    // Works for about 3 ms and then returns to the event loop, so typing and scrolling are served
    // between slices. The next timer shot goes on at m_nextToFit.
    while (m_nextToFit < m_fitted.size() && spent.elapsed() < 3) {
        const int row = int(m_nextToFit++);
        if (m_fitted[std::size_t(row)])
            continue;
        // A row above the ones in sight grows or shrinks without moving them.
        const bool above = m_table->rowViewportPosition(row) + m_table->rowHeight(row) <= 0;
        // If a row above the view grows from 48 to 88, the scroll value goes up by 40 and the
        // verses in sight stay where they are.
        const int before = m_table->rowHeight(row);
        fitRow(row);
        if (above)
            scroll->setValue(scroll->value() + m_table->rowHeight(row) - before);
    }
    // The timer repeats with no interval, so left running it would keep the idle program busy.
    if (m_nextToFit >= m_fitted.size())
        m_fitRest->stop();
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::createControls()
{
    auto *area = new QWidget(this);
    auto *column = new QVBoxLayout(area);
    m_model = new VerseTableModel(this);
    m_table = new QTableView(area);
    m_table->setObjectName(QStringLiteral("compareTable"));
    m_table->setAccessibleName(QStringLiteral("Verses of both versions"));
    m_table->setAccessibleDescription(QStringLiteral("One row per verse: its number, then each version's text; the words that differ are marked"));
    m_table->setModel(m_model);
    // setItemDelegate does not take ownership; the table as parent deletes the delegate.
    auto *delegate = new MarkedTextDelegate(m_model, m_table);
    m_table->setItemDelegate(delegate);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // fitSomeRows corrects the scroll value by pixel heights, which is right only when scrolling
    // counts in pixels and not in rows.
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A scroll bar that came and went with the chapter's length would change the columns'
    // widths, and every row's height with them, after the rows were fitted.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setWordWrap(true);
    m_table->setShowGrid(true);
    m_table->verticalHeader()->hide();
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(NumberColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(LeftColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(RightColumn, QHeaderView::Stretch);
    header->setHighlightSections(false);
    // Needs the model set above, for the heading's text and for the column to exist.
    fitNumberColumn();
    column->addWidget(m_table, 1);

    // Row heights follow the column widths, once the resizing has settled.
    m_fitRows = new QTimer(this);
    // One change of the window's width resizes both text columns. Each signal restarts this timer,
    // so the rows are fitted once for all of them.
    m_fitRows->setSingleShot(true);
    m_fitRows->setInterval(0);
    connect(m_fitRows, &QTimer::timeout, this, [this] {
        if (m_fittedWidths != textColumnWidths())
            fitRows();
    });
    connect(header, &QHeaderView::sectionResized, m_fitRows, [this](int section) {
        if (section != NumberColumn)
            m_fitRows->start();
    });
    m_fitRest = new QTimer(this);
    m_fitRest->setInterval(0);
    connect(m_fitRest, &QTimer::timeout, this, &CompareWindow::fitSomeRows);
    // A row scrolled into sight is fitted right away, without waiting for its turn in the idle
    // pass.
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, &CompareWindow::fitVisibleRows);
    m_table->viewport()->installEventFilter(this);

    auto *bottom = new QHBoxLayout;
    m_countLabel = new QLabel(area);
    m_countLabel->setObjectName(QStringLiteral("compareCountLabel"));
    m_countLabel->setAccessibleName(QStringLiteral("Verses that differ"));
    m_countLabel->setWordWrap(true);
    m_countLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    bottom->addWidget(m_countLabel, 1);
    m_marksBox = new QCheckBox(QStringLiteral("&Mark the words that differ"), area);
    m_marksBox->setObjectName(QStringLiteral("compareMarksBox"));
    m_marksBox->setAccessibleName(QStringLiteral("Mark the words that differ"));
    const bool marks = !m_preferences || m_preferences->boolValue(marksKey, true);
    m_marksBox->setChecked(marks);
    // The model is told directly and the box is set before its signal is connected, so the
    // starting state is not written back to the preferences. Without preferences the marks start
    // shown.
    m_model->setMarksShown(marks);
    connect(m_marksBox, &QCheckBox::toggled, this, &CompareWindow::setMarksShown);
    bottom->addWidget(m_marksBox);
    column->addLayout(bottom);
    setCentralWidget(area);

    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) { goToVerse(index.row()); });
    // Activation brings in the keyboard. Where the desktop activates items with a click, both
    // signals arrive and the same verse is simply asked for again.
    connect(m_table, &QTableView::activated, this, [this](const QModelIndex &index) { goToVerse(index.row()); });
}

void CompareWindow::createMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("compareFileMenu"));
    QAction *print = file->addAction(QStringLiteral("&Print..."));
    print->setObjectName(QStringLiteral("comparePrintAction"));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &CompareWindow::print);
    QAction *pdf = file->addAction(QStringLiteral("&Export as PDF..."));
    pdf->setObjectName(QStringLiteral("compareExportPdfAction"));
    connect(pdf, &QAction::triggered, this, &CompareWindow::askAndExportPdf);
    file->addSeparator();
    QAction *close = file->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("compareCloseAction"));
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    connect(close, &QAction::triggered, this, &QWidget::close);
}

void CompareWindow::open()
{
    // The stored place is used on the first opening only; later ones keep the window where it was.
    // The flag also permits savePlace to write.
    if (!m_placed) {
        restorePlace();
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    // Must follow show, because refresh returns at once while the window is hidden. Chapters
    // loaded in the meantime are caught up with here.
    refresh();
    m_table->setFocus();
}

void CompareWindow::refresh()
{
    if (!isVisible() || !m_reading)
        return;
    const QString stem = m_reading->bookStem();
    const int chapter = platform::leadingNumber(m_reading->chapter());
    if (stem.isEmpty() || m_reading->chapter().isEmpty())
        return;

    takeReadingFont();

    QList<Verse> sides[2];
    QStringList problems;
    for (const text::Version version : {text::Version::Kjv, text::Version::New}) {
        const int side = version == text::Version::Kjv ? 0 : 1;
        const QString folder = platform::resolvePath(
            m_dataFolder, QString::fromLatin1(version == text::Version::Kjv ? text::kjvFolderName : text::newFolderName));
        // Set before the book is read, so that a failure message can name the version.
        m_captions[side] = text::versionCaption(folder, version);
        platform::FileError why = platform::FileError::NotFound;
        const auto lines = m_books.read(folder, stem, version, &why);
        if (!lines) {
            problems << QStringLiteral("The %1 has no readable book file for %2: %3")
                            .arg(m_captions[side], m_reading->book(), platform::describe(why));
            // A version that cannot be read leaves its side empty, and the other one is still
            // shown; the reason goes into the line under the table.
            continue;
        }
        sides[side] = chapterVerses(*lines, chapter);
        if (sides[side].isEmpty())
            problems << QStringLiteral("The %1 has no chapter %2 of %3.").arg(m_captions[side]).arg(chapter).arg(m_reading->book());
    }
    m_book = m_reading->book();
    updateCaptions();

    // The same chapter read again (a click on a verse reloads it) keeps the rows and the place.
    const bool same = stem == m_stem && chapter == m_chapter && sides[0] == m_sides[0] && sides[1] == m_sides[1];
    m_stem = stem;
    m_chapter = chapter;
    setWindowTitle(chapterTitle() + QStringLiteral(" \u2014 ") + windowCaption);
    if (!same) {
        m_sides[0] = sides[0];
        m_sides[1] = sides[1];
        // The order counts: old layouts would show the former chapter's text in the same row
        // numbers, and the fitting needs the new row count. Scrolling to the top comes last, when
        // the rows in sight have their heights.
        delegate()->forget();
        m_model->setRows(pairVerses(sides[0], sides[1]));
        fitRows();
        m_table->scrollToTop();
    } else if (m_table->font() != m_fittedFont) {
        fitRows();
    }
    // Runs even when the rows were kept, as the problems are gathered afresh on each call.
    updateCount(problems);
}

void CompareWindow::updateCaptions()
{
    // Without a reading area the left version counts as the one shown.
    const int shown = m_reading && m_reading->version() == text::Version::New ? 1 : 0;
    m_model->setCaptions(m_captions[0], m_captions[1], shown);
}

void CompareWindow::updateCount(const QStringList &problems)
{
    const QList<VersePair> &rows = m_model->rows();
    const auto total = rows.size();
    // With 31 rows of which one differs, the line reads "1 of 31 verses differs."; two rows with a
    // side missing add "2 verses are in one version only."
    const auto differing = std::count_if(rows.cbegin(), rows.cend(), [](const VersePair &row) { return row.differs(); });
    const auto alone = std::count_if(rows.cbegin(), rows.cend(), [](const VersePair &row) { return !row.inLeft || !row.inRight; });
    QString line;
    if (total == 0)
        line = QStringLiteral("There are no verses to compare.");
    else if (differing == 0)
        line = QStringLiteral("No verse differs (%1 %2).").arg(total).arg(total == 1 ? QStringLiteral("verse") : QStringLiteral("verses"));
    else
        line = QStringLiteral("%1 of %2 verses %3.").arg(differing).arg(total).arg(differing == 1 ? QStringLiteral("differs") : QStringLiteral("differ"));
    if (alone == 1)
        line += QStringLiteral(" 1 verse is in one version only.");
    else if (alone > 1)
        line += QStringLiteral(" %1 verses are in one version only.").arg(alone);
    for (const QString &problem : problems)
        line += u' ' + problem;
    m_countLabel->setText(line);
}

const QList<VersePair> &CompareWindow::rows() const
{
    return m_model->rows();
}

QString CompareWindow::chapterTitle() const
{
    return QStringLiteral("%1 %2").arg(m_book).arg(m_chapter);
}

void CompareWindow::setMarksShown(bool shown)
{
    // Forgotten first, since the model's signal leads to a repaint that would otherwise use the
    // kept marks. Heights need no new fitting: marks are drawn around the text and take no room in
    // the layout.
    delegate()->forget();
    m_model->setMarksShown(shown);
    if (m_preferences)
        m_preferences->setValue(marksKey, shown ? QStringLiteral("1") : QStringLiteral("0"));
}

void CompareWindow::goToVerse(int row)
{
    if (!m_reading || row < 0 || row >= m_model->rows().size() || m_book.isEmpty())
        return;
    const QString &number = m_model->rows().at(row).number;
    // The number is text. Up to six characters always fit an int; a longer one, or one that is not
    // a plain number, asks for verse 0. It is passed by value, so the rows may be replaced while
    // the chapter loads.
    m_reading->goToVerse(m_book, m_chapter, number.size() <= 6 ? number.toInt() : 0);
}

std::unique_ptr<QTextDocument> CompareWindow::document() const
{
    ComparisonPage page;
    page.title = chapterTitle();
    page.leftCaption = m_captions[0];
    page.rightCaption = m_captions[1];
    // The rows carry the whole verses, so the page is not subject to the table's cut.
    page.rows = m_model->rows();
    page.marks = m_marksBox->isChecked();
    page.font = m_table->font();
    return comparisonDocument(page);
}

void CompareWindow::print()
{
    const auto page = document();
    // Any other result than Failed ends without a message.
    if (m_services.printer->printDocument(*page) == platform::PrintResult::Failed)
        m_services.dialogs->message(QStringLiteral("The comparison could not be printed."), windowCaption);
}

bool CompareWindow::exportPdf(const QString &path, QString *why)
{
    // The PDF is made in a temporary folder and reaches the chosen path as finished bytes, so a
    // failure while painting leaves a file already there untouched. The folder is removed on
    // return.
    QTemporaryDir scratch;
    const QString written = scratch.filePath(QStringLiteral("comparison.pdf"));
    {
        // The block ends the printer's life before the file is read back, so that nothing of the
        // document is still held by it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(written);
        printer.setDocName(chapterTitle() + QStringLiteral(" \u2014 ") + windowCaption);
        if (!scratch.isValid() || !platform::paintDocument(printer, *document())) {
            if (why)
                *why = QStringLiteral("The PDF could not be made.");
            return false;
        }
    }
    platform::FileError error = platform::FileError::WriteFailed;
    const auto bytes = platform::readBytes(written, &error);
    if (!bytes || !platform::replaceFile(path, *bytes, &error)) {
        if (why)
            *why = platform::describe(error);
        return false;
    }
    return true;
}

void CompareWindow::askAndExportPdf()
{
    QString path = m_services.dialogs->saveFileName(QStringLiteral("Export as PDF"),
                                                    chapterTitle() + QStringLiteral(" compared.pdf"),
                                                    QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // "notes" becomes "notes.pdf", while "notes.PDF" stays as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString why;
    if (!exportPdf(path, &why))
        m_services.dialogs->message(QStringLiteral("The PDF file %1 could not be written. %2").arg(QDir::toNativeSeparators(path), why),
                                    windowCaption);
}

void CompareWindow::restorePlace()
{
    // The value is "x,y,width,height". A missing or empty one splits into a single part and leads
    // to the default place below.
    const QStringList parts = m_preferences ? m_preferences->value(placeKey).split(u',') : QStringList();
    if (parts.size() == 4) {
        bool ok[4] = {};
        const QRect place(parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]), parts[3].toInt(&ok[3]));
        // Tests just the top 40 pixels of the window: for a height of 900 the bottom edge moves up
        // by 860. That strip must touch a screen, or a window kept from a monitor since removed
        // could not be grabbed.
        const bool onScreen = std::any_of(QGuiApplication::screens().cbegin(), QGuiApplication::screens().cend(), [&](QScreen *screen) {
            return screen->availableGeometry().intersects(place.adjusted(0, 0, 0, -place.height() + 40));
        });
        if (ok[0] && ok[1] && ok[2] && ok[3] && place.width() >= 200 && place.height() >= 150 && place.width() <= 20000
            && place.height() <= 20000 && onScreen) {
            resize(place.size());
            move(place.topLeft());
            return;
        }
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // At most nine tenths of the screen: 1920 by 1080 gives 1000 by 680, and 800 by 600 gives 720
    // by 540. The window is then centred.
    const QSize size(std::min(1000, desk.width() * 9 / 10), std::min(680, desk.height() * 9 / 10));
    resize(size);
    move(desk.left() + (desk.width() - size.width()) / 2, desk.top() + (desk.height() - size.height()) / 2);
}

void CompareWindow::savePlace()
{
    // A window never opened has no place of its own, and saving it would overwrite the stored one.
    if (!m_preferences || !m_placed)
        return;
    // pos includes the window frame and the size does not, which is what move and resize expect
    // when the place is restored.
    const QString place = QStringLiteral("%1,%2,%3,%4").arg(pos().x()).arg(pos().y()).arg(width()).arg(height());
    // Closing also hides the window, so this runs twice in a row; the second time the value is
    // equal and nothing is written.
    if (m_preferences->value(placeKey) != place)
        m_preferences->setValue(placeKey, place);
}

void CompareWindow::closeEvent(QCloseEvent *event)
{
    savePlace();
    QMainWindow::closeEvent(event);
}

void CompareWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes from wherever the focus is, also when the shortcut did not see the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CompareWindow::hideEvent(QHideEvent *event)
{
    // Covers a window hidden by other means than closing.
    savePlace();
    QMainWindow::hideEvent(event);
}

QAction *addCompareWindowEntry(QMenu *menu, const text::FeatureContext &context, std::vector<QWidget *> &windows)
{
    if (!menu->isEmpty())
        menu->addSeparator(); // from the reading entries above
    QAction *entry = menu->addAction(QStringLiteral("&Compare Versions"));
    entry->setObjectName(QStringLiteral("compareVersionsAction"));
    entry->setShortcut(QKeySequence(Qt::Key_F9));
    // The window is made on first use and then kept: closing hides it, and the next use opens the
    // same one. The context is copied, but the list is held by reference and must outlive the menu
    // entry. Nothing resets the kept pointer, so the window must not be deleted while the entry
    // can still be chosen.
    QObject::connect(entry, &QAction::triggered, menu, [context, &windows, made = static_cast<CompareWindow *>(nullptr)]() mutable {
        if (!made) {
            made = new CompareWindow(context);
            windows.push_back(made);
        }
        made->open();
    });
    return entry;
}

} // namespace compare
