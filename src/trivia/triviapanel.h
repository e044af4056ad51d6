#pragma once

#include "platform/panelkit.h"
#include "questionfile.h"
#include "text/featurecontext.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace trivia {

// The trivia panel `Picture17`: Question draws a question from the question file, Answer
// shows its answer. The hidden `List3` keeps the numbers of the recent questions.
class TriviaPanel final : public FeaturePanel
{
    Q_OBJECT
public:
    TriviaPanel(const text::FeatureContext &context, QWidget *parent);

private:
    void askQuestion();
    void showAnswer();
    void syncRecent(const QStringList &recent);

    text::FeatureContext m_context;
    QuestionBank m_bank;
    QLabel *Label25 = nullptr;
    QLabel *Label26 = nullptr;
    QPushButton *Command29 = nullptr;
    QPushButton *Command31 = nullptr;
    QPushButton *Command28 = nullptr;
    QListWidget *List3 = nullptr;
};

} // namespace trivia
