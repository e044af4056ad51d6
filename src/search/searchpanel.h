#pragma once

#include "platform/panelkit.h"
#include "search/textpass.h"
#include "text/featurecontext.h"

class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace search {

class ResultsModel;

// The search panel `frms`: two terms, the open book or the whole text, the results as verse
// references that open their chapter with the terms in blue. The whole-text pass runs behind
// the progress panel `frmscale`, a few books per tick of `tmrb`.
class SearchPanel : public FeaturePanel
{
    Q_OBJECT
public:
    // `library` holds the prepared books; it outlives the panel (the host keeps it, so that the
    // books can be prepared before the panel is first opened).
    SearchPanel(const text::FeatureContext &context, BookLibrary &library, QWidget *parent);
    ~SearchPanel() override;

    // Both openers: the results and the match count are emptied; from the button the first
    // box gets the focus.
    bool prepare(bool fromButton) override;

    QStringList results() const;
    WholeTextPass &pass() { return m_pass; }

    // The tick of `tmrb`: the next books of the pass into the list, the progress panel and the
    // count. Public so that tests can step a pass without an event loop.
    void tmrbTimer();

public Q_SLOTS:
    // Empties `lsts` and the match count.
    void clearResults();
    // Empties the match count alone (the concordance's opening does).
    void clearCount();
    // While the concordance is being made: the boxes, Search and Add wait.
    void setBuilding(bool building);
    // One word of the concordance maker: `txts` shows the word, the results are emptied and a
    // whole-text pass starts with it (and the second box as it is). passFinished() follows.
    void runPass(const QString &word);

Q_SIGNALS:
    // Add to Concordance: the first term and version of the search that filled the list, and
    // the list's references. Never emitted with an empty list.
    void addToConcordance(const QString &word, text::Version version, const QStringList &references);
    // A whole-text pass came to its end (not when it was stopped).
    void passFinished();
    // Cancel was pressed, or the panel closed, while a whole-text pass ran.
    void passCancelled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void boxChange(const QString &text);
    void Command22Click();
    void searchOpenBook(const Terms &terms);
    void startPass(const Terms &terms);
    void stopPass();
    void Command25Click();
    void Command20Click();
    void lstsClick(const QModelIndex &index);
    void cmdaddClick();
    void showCount(int count);
    void enableAdd();

    text::FeatureContext m_context;
    BookLibrary &m_library;
    WholeTextPass m_pass;
    ResultsModel *m_results = nullptr;
    // The search that filled the list.
    QString m_listWord;
    text::Version m_listVersion = text::Version::Kjv;
    bool m_focusOnShow = false;
    bool m_building = false;
    bool m_anyHit = false; // Add stays enabled from the first hit on

    QLineEdit *txts = nullptr;
    QLineEdit *txts2 = nullptr;
    QRadioButton *op1 = nullptr;
    QRadioButton *SSOption1 = nullptr;
    QPushButton *Command22 = nullptr;
    QListView *lsts = nullptr;
    QLabel *text5 = nullptr;
    QPushButton *cmdadd = nullptr;
    QPushButton *Command20 = nullptr;
    PaintedPanel *frmscale = nullptr;
    QLabel *text7 = nullptr;
    QProgressBar *pbar = nullptr;
    QPushButton *Command25 = nullptr;
    QTimer *tmrb = nullptr;
};

} // namespace search
