/*
 * Shows one help topic at a time in a read-only text box. The topics table is split at
 * labelledTopics: the entries before it become clickable captions, the rest go into a combo box,
 * and both ways lead to showTopic() with the entry's index in the whole table. loadTopic() then
 * works directly on the text box's own document.
 */
#include "helppanel.h"

#include "platform/twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

namespace help {

using platform::twipsRect;

namespace {

// A topic caption that answers a click.
class TopicLabel final : public QLabel
{
public:
    TopicLabel(const QString &caption, std::function<void()> onClick, QWidget *parent)
        : QLabel(caption, parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_onClick();
        // Accepted for the other buttons too, so that a press does not travel on to the panel
        // behind the caption.
        event->accept();
    }

private:
    // Called without a test, so it must hold a callable; an empty std::function would throw on the
    // first click.
    std::function<void()> m_onClick;
};

} // namespace

HelpPanel::HelpPanel(const text::FeatureContext &context, QWidget *parent)
    : FeaturePanel(QStringLiteral("frmhelp"), twipsRect(800, 360, 5655, 7095), QColor(236, 226, 196), QColor(150, 116, 72),
                   parent, 0.2),
      m_context(context)
{
    setFrameShape(QFrame::Box);
    Label19 = makeLabel(QStringLiteral("Label19(4)"), QStringLiteral("HELP"), twipsRect(2040, 120, 1575, 435), this);
    Label19->setFont(designFont(QStringLiteral("Times New Roman"), 14.25));
    Label19->setAlignment(Qt::AlignCenter);
    Label19->setFrameShape(QFrame::Box);

    for (size_t i = 0; i < labelledTopics; ++i) {
        const Topic &topic = topics[i];
        const int index = static_cast<int>(i);
        // The index is captured by value because the variable ends with each turn of the loop,
        // while the click comes much later.
        auto *label = new TopicLabel(QString::fromUtf8(topic.caption), [this, index] { showTopic(index); }, this);
        label->setObjectName(QStringLiteral("lblhp(%1)").arg(index));
        // Only the position comes from the table; the captions share one size.
        label->setGeometry(twipsRect(topic.left, topic.top, 2055, 375));
        label->setFont(designFont(QStringLiteral("Times New Roman"), 12));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        setColours(label, Qt::black, Qt::white);
        lblhp[i] = label;
    }

    txthelp = new QTextEdit(this);
    txthelp->setObjectName(QStringLiteral("txthelp"));
    txthelp->setAccessibleName(QStringLiteral("Help"));
    txthelp->setGeometry(twipsRect(540, 2760, 4575, 3375));
    txthelp->setReadOnly(true);
    // Stands in the box until the first topic is loaded.
    txthelp->setPlainText(aboutText());

    Command44 = makeButton(QStringLiteral("Command44"), QStringLiteral("Close"), twipsRect(2040, 6420, 1575, 435), this);
    // The topics without a label of their own, beside Close; the list opens wider than the box.
    moreTopics = new QComboBox(this);
    moreTopics->setObjectName(QStringLiteral("moreHelpTopics"));
    moreTopics->setAccessibleName(QStringLiteral("More help topics"));
    moreTopics->setGeometry(twipsRect(3735, 6450, 1740, 375));
    moreTopics->setPlaceholderText(QStringLiteral("More topics"));
    // Row and table index differ, so the index travels as item data: row 0 carries labelledTopics,
    // row 1 the number after it.
    for (size_t i = labelledTopics; i < topics.size(); ++i)
        moreTopics->addItem(QString::fromUtf8(topics[i].caption), static_cast<int>(i));
    // With no row selected the box shows its placeholder.
    moreTopics->setCurrentIndex(-1);
    // The hint is measured over the items, so this has to come after the loop that adds them.
    moreTopics->view()->setMinimumWidth(moreTopics->view()->sizeHintForColumn(0) + 24);
    // activated also comes when the row already selected is picked again, so a topic can be
    // reopened after a caption has shown another one.
    connect(moreTopics, &QComboBox::activated, this, [this](int row) { showTopic(moreTopics->itemData(row).toInt()); });
    Command4 = makeButton(QStringLiteral("Command4"), QStringLiteral("Close"), twipsRect(2040, 7320, 1575, 435), this);
    connect(Command44, &QPushButton::clicked, this, &FeaturePanel::closed);
    connect(Command4, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void HelpPanel::showTopic(int index)
{
    // The cursor goes to the start only after a successful load, so that a new topic is read from
    // its first line; after a failure it stays where it was.
    if (loadTopic(index, m_context.dataFolder, *txthelp->document()))
        txthelp->moveCursor(QTextCursor::Start);
}

} // namespace help
