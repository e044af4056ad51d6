#pragma once

#include "concordancefile.h"
#include "platform/panelkit.h"
#include "text/featurecontext.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace concordance {

// The concordance panel `frmc`: the words of the current version's concordance file (`lstc`),
// the verses of the chosen word (`lstc2`), a verse opens its chapter with the word in blue; a
// word can be removed. It also adds search results to the concordance.
class ConcordancePanel : public FeaturePanel
{
    Q_OBJECT
public:
    ConcordancePanel(const text::FeatureContext &context, QWidget *parent);

    // Fills the word list (both openers).
    bool prepare(bool fromButton) override;

    // The word list from the current concordance file; a file that cannot be read is reported
    // and leaves the list empty.
    void listconc();

    // Adds the results of a search (its term and version) to that version's concordance file
    // and tells the user what happened.
    void addResults(const QString &word, text::Version version, const QStringList &references);

Q_SIGNALS:
    // Opening the panel empties the search panel's match count.
    void searchCountCleared();

private:
    void createControls();
    void fillWords(const QStringList &words);
    QString currentPath() const;
    void report(const Failure &failure);
    void chooseWord();
    void chooseVerse();
    void removeWord();
    void close();

    text::FeatureContext m_context;
    Library m_library;

    QListWidget *lstc = nullptr;
    QListWidget *lstc2 = nullptr;
    QLabel *lblw = nullptr;
    QLabel *text6 = nullptr;
    QLabel *LBLCC = nullptr;
    QPushButton *Command21 = nullptr;
    QPushButton *Command9 = nullptr;
};

} // namespace concordance
