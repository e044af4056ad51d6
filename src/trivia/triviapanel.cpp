/*
 * Lays out the trivia panel and runs its buttons. askQuestion passes the numbers held in the
 * hidden List3 to trivia::askQuestion, shows the outcome and stores the updated numbers through
 * syncRecent. showAnswer has no record number to go by: it searches for the text now in Label25,
 * so that label is state as well as display and must hold the question unchanged.
 */
#include "triviapanel.h"
#include "platform/programtitle.h"

#include "platform/twips.h"
#include "questionfile.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace trivia {

using platform::twipsRect;

namespace {

QLabel *makeCard(const QString &name, const QString &caption, const QRect &place, QWidget *parent)
{
    QLabel *label = makeLabel(name, caption, place, parent);
    label->setFont(designFont(QStringLiteral("MS Sans Serif"), 13.5));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Keeps a question or answer that contains markup characters from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setMargin(8);
    label->setFrameShape(QFrame::Box);
    setColours(label, QColor(40, 24, 8), QColor(250, 244, 226));
    return label;
}

} // namespace

TriviaPanel::TriviaPanel(const text::FeatureContext &context, QWidget *parent)
    : FeaturePanel(QStringLiteral("Picture17"), twipsRect(100, 100, 9495, 8175), QColor(60, 92, 140), QColor(24, 36, 70),
                   parent),
      m_context(context), m_bank(context.dataFolder)
{
    setFrameShape(QFrame::Box);
    auto *title = makeLabel(QStringLiteral("Label24"), QStringLiteral("BIBLE TRIVIA"), twipsRect(0, 180, 9495, 435), this);
    title->setFont(designFont(QStringLiteral("MS Sans Serif"), 13.5));
    title->setAlignment(Qt::AlignCenter);
    setColours(title, Qt::white);

    Label25 = makeCard(QStringLiteral("Label25"), QStringLiteral("Press Question to begin"), twipsRect(3000, 780, 5895, 3135), this);
    Label26 = makeCard(QStringLiteral("Label26"), QString(), twipsRect(3000, 4140, 5895, 3135), this);
    Command29 = makeButton(QStringLiteral("Command29"), QStringLiteral("Question"), twipsRect(600, 2100, 1935, 495), this);
    Command31 = makeButton(QStringLiteral("Command31"), QStringLiteral("Answer"), twipsRect(600, 5460, 1935, 495), this);
    Command28 = makeButton(QStringLiteral("Command28"), QStringLiteral("Close"), twipsRect(600, 7320, 1935, 435), this);
    List3 = new QListWidget(this);
    List3->setObjectName(QStringLiteral("List3"));
    List3->hide();

    connect(Command29, &QPushButton::clicked, this, &TriviaPanel::askQuestion);
    connect(Command31, &QPushButton::clicked, this, &TriviaPanel::showAnswer);
    connect(Command28, &QPushButton::clicked, this, &FeaturePanel::closed);
    hide();
}

void TriviaPanel::askQuestion()
{
    // Rows are read top to bottom, which gives the oldest number first, as trivia::askQuestion
    // expects.
    QStringList recent;
    for (int i = 0; i < List3->count(); ++i)
        recent.append(List3->item(i)->text());
    Asked asked;
    {
        const WaitCursor busy;
        // The qualified name is needed because the member askQuestion hides the free function. The
        // block ends the wait cursor before a message can appear.
        asked = trivia::askQuestion(m_bank, *m_context.services.random, recent);
    }
    switch (asked.outcome) {
    case Asked::Outcome::Shown:
        Label25->setText(asked.question);
        syncRecent(recent);
        // Clears the previous answer, which would otherwise stand beside the new question.
        Label26->setText(QString());
        Command31->setFocus();
        break;
    case Asked::Outcome::NoQuestions:
        m_context.services.dialogs->message(noQuestionsMessage, platform::programTitle);
        break;
    case Asked::Outcome::Failed:
        if (m_context.reporterr)
            m_context.reporterr(asked.error, fileName);
        break;
    }
}

// List3 follows the recent list: usually one number more, perhaps the oldest gone.
void TriviaPanel::syncRecent(const QStringList &recent)
{
    // At the limit the list loses one number and gains one: 100 rows against 100 numbers become 99
    // here, and the last number is added below. takeItem hands over ownership, hence the delete.
    if (List3->count() == recent.size() && recent.size() > 0)
        delete List3->takeItem(0);
    bool same = List3->count() == recent.size() - 1;
    for (int i = 0; same && i < List3->count(); ++i)
        same = List3->item(i)->text() == recent.at(i);
    // An empty recent list also ends here, since the count cannot be -1, so last() below has an
    // element.
    if (!same) {
        List3->clear();
        List3->addItems(recent);
        return;
    }
    List3->addItem(recent.last());
}

void TriviaPanel::showAnswer()
{
    // Without a matching record Label26 keeps its text, and the focus still moves on.
    if (const auto answer = findAnswer(m_bank, Label25->text()))
        Label26->setText(*answer);
    Command29->setFocus();
}

} // namespace trivia
