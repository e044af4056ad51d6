#pragma once

#include "helptopics.h"
#include "platform/panelkit.h"
#include "text/featurecontext.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace help {

// The help panel `frmhelp`: eight topic labels and a list of more topics, each loading its file
// from the data folder into `txthelp`.
class HelpPanel final : public FeaturePanel
{
    Q_OBJECT
public:
    HelpPanel(const text::FeatureContext &context, QWidget *parent);

    void showTopic(int index);

private:
    text::FeatureContext m_context;
    QLabel *Label19 = nullptr;
    std::array<QLabel *, labelledTopics> lblhp{};
    QComboBox *moreTopics = nullptr;
    QTextEdit *txthelp = nullptr;
    QPushButton *Command44 = nullptr;
    QPushButton *Command4 = nullptr;
};

} // namespace help
