/*
 * Shows the dictionary's words in a list and the chosen entry in three labels, each with a twin
 * just beside it in another colour that shadows the text. prepare() fills the list on opening;
 * after that, a change of the current row runs lookupCurrent(), which asks the Dictionary and
 * writes the three main labels only. Their changed signals pass the text on to the twins.
 */
#include "dictionarypanel.h"

#include "dictionaryfile.h"
#include "platform/changelabel.h"
#include "platform/twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace dictionary {

using platform::twipsRect;

namespace {

// A change label that wraps its text over several lines.
class WrappedLabel final : public ChangeLabel
{
public:
    using ChangeLabel::ChangeLabel;

protected:
    // Paints nothing but the text, so the twin underneath stays visible around the letters of the
    // label above it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextWordWrap, text());
    }
};

ChangeLabel *makeTextLabel(const QString &name, const QString &caption, const QRect &place, const QFont &font,
                           QColor colour, QWidget *parent)
{
    auto *label = new WrappedLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Clicks go through to the panel, as if the label were not there.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setColours(label, colour);
    return label;
}

// Takes the font by value, so the caller's font stays upright.
QFont italic(QFont font)
{
    font.setItalic(true);
    return font;
}

} // namespace

DictionaryPanel::DictionaryPanel(const text::FeatureContext &context, QWidget *parent)
    : FeaturePanel(QStringLiteral("frmd"), twipsRect(240, 360, 9615, 7215), QColor(226, 210, 168), QColor(104, 70, 42),
                   parent, 0.15),
      m_context(context), m_dictionary(context.dataFolder)
{
    setFrameShape(QFrame::Box);
    auto *title = makeLabel(QStringLiteral("Label15"), QStringLiteral("Dictionary"), twipsRect(240, 120, 3255, 495), this);
    title->setFont(designFont(QStringLiteral("MS Sans Serif"), 18));
    setColours(title, Qt::white);

    lstd = new QListWidget(this);
    lstd->setObjectName(QStringLiteral("lstd"));
    lstd->setGeometry(twipsRect(240, 720, 3015, 6255));
    lstd->setSortingEnabled(false);

    const QFont wordFont = italic(designFont(QStringLiteral("MS Sans Serif"), 18));
    const QFont definitionFont = designFont(QStringLiteral("MS Sans Serif"), 9.75);
    const QFont exampleFont = italic(designFont(QStringLiteral("Arial"), 12));
    const QColor ink = palette().color(QPalette::WindowText);
    // The twins first, so that the labels they shadow lie above them.
    dwd2 = makeTextLabel(QStringLiteral("dwd2"), QStringLiteral("Word"), twipsRect(3465, 720, 5895, 615), wordFont, Qt::white, this);
    ddf2 = makeTextLabel(QStringLiteral("ddf2"), QStringLiteral("Definition"), twipsRect(3465, 1560, 5895, 1455),
                         definitionFont, Qt::white, this);
    // The example swaps the colours: here the twin takes the ink and lies 15 twips to the right
    // (3495 against 3480), one pixel at 96 dpi, while the label above is white. The other two
    // twins lie 15 twips to the left.
    dex2 = makeTextLabel(QStringLiteral("dex2"), QStringLiteral("used in a verce"), twipsRect(3495, 3240, 5895, 3135),
                         exampleFont, ink, this);
    dwd = makeTextLabel(QStringLiteral("dwd"), QStringLiteral("Word"), twipsRect(3480, 720, 5895, 615), wordFont, ink, this);
    ddf = makeTextLabel(QStringLiteral("ddf"), QStringLiteral("Definition"), twipsRect(3480, 1560, 5895, 1455),
                        definitionFont, ink, this);
    dex = makeTextLabel(QStringLiteral("dex"), QStringLiteral("used in a verce"), twipsRect(3480, 3240, 5895, 3135),
                        exampleFont, Qt::white, this);
    // The links run one way: text set directly on a twin would not come back to its main label.
    connect(dwd, &ChangeLabel::changed, this, [this] { dwd2->setText(dwd->text()); });
    connect(ddf, &ChangeLabel::changed, this, [this] { ddf2->setText(ddf->text()); });
    connect(dex, &ChangeLabel::changed, this, [this] { dex2->setText(dex->text()); });

    Command19 = makeButton(QStringLiteral("Command19"), QStringLiteral("Close Dictionary"), twipsRect(5160, 6600, 2535, 375), this);
    connect(Command19, &QPushButton::clicked, this, &FeaturePanel::closed);
    // Follows the current row, so the arrow keys look a word up just as a click does; a click on
    // the row that is already current does nothing.
    connect(lstd, &QListWidget::currentItemChanged, this, &DictionaryPanel::lookupCurrent);
    hide();
}

bool DictionaryPanel::prepare(bool)
{
    const WordList list = m_dictionary.words();
    {
        // clear() drops the current row, and without the blocker that change would reach
        // lookupCurrent() in the middle of refilling.
        const QSignalBlocker quiet(lstd);
        lstd->clear();
        lstd->addItems(list.words);
    }
    // The words read before a failure are in the list by now, but the result is still false.
    if (list.error != 0) {
        if (m_context.reporterr)
            m_context.reporterr(list.error, fileName);
        return false;
    }
    return true;
}

void DictionaryPanel::lookupCurrent()
{
    const QListWidgetItem *item = lstd->currentItem();
    if (!item)
        return;
    const WaitCursor busy;
    // The row's text is the key, so rows with equal words all show the first such record.
    const auto entry = m_dictionary.lookup(item->text());
    // The file may have changed since the list was filled; a word no longer found leaves the
    // previous entry in the labels.
    if (!entry)
        return;
    dwd->setText(entry->word);
    ddf->setText(entry->definition);
    dex->setText(entry->example());
}

} // namespace dictionary
