/*
 * Shows the concordance of the version open in the reading area as two lists, words on the left
 * and the verses of the chosen word on the right. prepare fills the words through listconc,
 * chooseWord fills the verses, and chooseVerse opens one in the reading area and highlights the
 * word there. Lookups go through m_library, which parses a file again once it has changed on disk,
 * while removal and adding call the file functions directly. The label lblw carries the chosen
 * word from chooseWord to chooseVerse, so a word must be chosen before a verse.
 */
#include "concordancepanel.h"
#include "platform/programtitle.h"

#include "platform/twips.h"
#include "search/hiliteall.h"
#include "search/reference.h"
#include "text/readingarea.h"
#include "text/readingcolours.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace concordance {

namespace {
using platform::programTitle;
const QString serif = QStringLiteral("Times New Roman");
} // namespace

using platform::twipsRect;
using platform::twipsToPixels;

// The panel starts hidden with empty lists; the file is not read until prepare is called.
ConcordancePanel::ConcordancePanel(const text::FeatureContext &context, QWidget *parent)
    : FeaturePanel(QStringLiteral("frmc"), twipsRect(800, 1800, 4935, 5295), QColor(0xfb, 0xf3, 0xdc),
                   QColor(0xd9, 0xc2, 0x8e), parent),
      m_context(context)
{
    setFrameShape(QFrame::Box);
    createControls();
    hide();
}

// Positions and sizes are given in twips and converted to pixels, apart from the title, which
// spans the panel's own width.
void ConcordancePanel::createControls()
{
    QLabel *title = makeLabel(QString(), QStringLiteral("CONCORDANCE"), QRect(0, twipsToPixels(120), width(), twipsToPixels(375)), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(designFont(serif, 14.25));

    lblw = makeLabel(QStringLiteral("lblw"), QStringLiteral("click on word"), twipsRect(240, 600, 2895, 315), this);
    lblw->setFont(designFont(serif, 10));
    makeLabel(QString(), QStringLiteral("Matches "), twipsRect(3240, 600, 855, 315), this)->setFont(designFont(serif, 10));
    text6 = makeLabel(QStringLiteral("text6"), QStringLiteral("00"), twipsRect(4095, 600, 615, 315), this);
    text6->setFont(designFont(serif, 10));

    lstc = new QListWidget(this);
    lstc->setObjectName(QStringLiteral("lstc"));
    lstc->setGeometry(twipsRect(240, 960, 2295, 3495));
    lstc->setFont(designFont(QStringLiteral("Arial"), 9));
    // Lets the view lay out thousands of rows without measuring each one, which holds as long as
    // all rows have the same height.
    lstc->setUniformItemSizes(true);
    lstc2 = new QListWidget(this);
    lstc2->setObjectName(QStringLiteral("lstc2"));
    lstc2->setGeometry(twipsRect(2640, 960, 2055, 3495));
    lstc2->setFont(designFont(QStringLiteral("Arial"), 9, false));
    lstc2->setUniformItemSizes(true);

    Command21 = makeButton(QStringLiteral("Command21"), QStringLiteral("Delete Word/Phrase"), twipsRect(240, 4560, 2295, 375), this);
    Command9 = makeButton(QStringLiteral("Command9"), QStringLiteral("Close Concordance"), twipsRect(2640, 4560, 2055, 375), this);
    // Has an empty rectangle and is hidden: it only stores the word being removed, for removeWord.
    LBLCC = makeLabel(QStringLiteral("LBLCC"), QStringLiteral("Genesis"), QRect(), this);
    LBLCC->hide();

    // itemClicked also comes for a row that is already current, so clicking the same word again
    // repeats the lookup.
    connect(lstc, &QListWidget::itemClicked, this, &ConcordancePanel::chooseWord);
    connect(lstc2, &QListWidget::itemClicked, this, &ConcordancePanel::chooseVerse);
    // Moving through a list with the keys chooses as a click does; a mouse press that moves it
    // waits for its click, and filling a list chooses nothing.
    for (QListWidget *list : {lstc, lstc2}) {
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (row < 0 || !list->hasFocus() || QGuiApplication::mouseButtons() != Qt::NoButton)
                return;
            if (list == lstc)
                chooseWord();
            else
                chooseVerse();
        });
    }
    connect(Command21, &QPushButton::clicked, this, &ConcordancePanel::removeWord);
    connect(Command9, &QPushButton::clicked, this, &ConcordancePanel::close);
}

// Succeeds even when the file could not be read; listconc has then reported the failure and left
// the word list empty.
bool ConcordancePanel::prepare(bool)
{
    listconc();
    return true;
}

// Worked out afresh on each call, so it follows a change of version in the reading area.
QString ConcordancePanel::currentPath() const
{
    return filePath(m_context.dataFolder, m_context.reading->version());
}

// The reporter is optional and is tested before the call. It gets the bare file name without its
// folder.
void ConcordancePanel::report(const Failure &failure)
{
    if (m_context.reporterr)
        m_context.reporterr(failure.number, QFileInfo(failure.file).fileName());
}

// Sorts a copy, as the words come in file order, and repeated entries stay. The order is by
// character code, not by language rules. Updates are held back so that the list is painted once
// after filling.
void ConcordancePanel::fillWords(const QStringList &words)
{
    QStringList sorted = words;
    std::sort(sorted.begin(), sorted.end());
    lstc->setUpdatesEnabled(false);
    lstc->clear();
    lstc->addItems(sorted);
    lstc->setUpdatesEnabled(true);
}

// Empties the list and the count before reading, so a failed read does not leave another version's
// words on display.
void ConcordancePanel::listconc()
{
    text6->setText(QStringLiteral("0"));
    lstc->clear();
    Q_EMIT searchCountCleared();
    Failure failure;
    const auto contents = m_library.read(currentPath(), &failure);
    if (!contents) {
        report(failure);
        return;
    }
    fillWords(contents->words);
}

// The listed word is in upper case and the lookup ignores case, so the verses of all its spellings
// and separate runs appear together, and the count covers them all.
void ConcordancePanel::chooseWord()
{
    QListWidgetItem *item = lstc->currentItem();
    if (!item)
        return;
    text6->setText(QStringLiteral("0"));
    lstc2->clear();
    lblw->setText(item->text());
    Failure failure;
    const QStringList references = m_library.referencesOf(currentPath(), lblw->text(), &failure);
    // An empty list alone does not show a failure, so the number decides; it stays 0 in the fresh
    // `failure` when the read succeeds.
    if (failure.number != 0) {
        report(failure);
        return;
    }
    lstc2->addItems(references);
    text6->setText(QString::number(references.size()));
}

// An entry that does not parse as a reference is passed over silently.
void ConcordancePanel::chooseVerse()
{
    QListWidgetItem *item = lstc2->currentItem();
    if (!item)
        return;
    const auto reference = search::parseReference(item->text());
    if (!reference)
        return;
    m_context.reading->openConcordanceVerse(reference->book, reference->chapter, reference->verse);
    // Must follow the opening of the verse, since it marks the text the reading area then holds.
    // The word comes from lblw, the one whose verses are listed.
    search::hiliteall(m_context.reading->document(), lblw->text(),
                      text::readingColours(text::currentColourScheme(m_context.preferences)).term);
}

void ConcordancePanel::removeWord()
{
    QListWidgetItem *item = lstc->currentItem();
    // A list can have a current row that is not selected, so both are checked before anything is
    // deleted from the file.
    if (!item || !item->isSelected()) {
        m_context.services.dialogs->message(QStringLiteral("Click on a word first; nothing has been removed."), programTitle);
        return;
    }
    // Keeps the word beyond the clearing of lstc below, which deletes `item`; the closing message
    // reads it from here.
    LBLCC->setText(item->text());
    // The qualifier is needed because this method hides the namespace function of the same name.
    const RemoveResult result = concordance::removeWord(m_context.dataFolder, m_context.reading->version(), LBLCC->text());
    if (!result.ok) {
        if (result.failure.number != 0)
            report(result.failure);
        else
            m_context.services.dialogs->message(result.reason, programTitle);
        return;
    }
    Failure failure;
    const auto contents = m_library.read(currentPath(), &failure);
    lstc->clear();
    if (contents)
        fillWords(contents->words);
    lstc2->clear();
    m_context.services.dialogs->message(
        LBLCC->text() + QStringLiteral(" has been removed from the Concordance. You can add words to Concordance with search feature."),
        programTitle);
    show();
}

// The words are dropped on closing and come back with the next listconc; the parsed file stays in
// m_library.
void ConcordancePanel::close()
{
    lstc->clear();
    // Closing shows chapter 1 of the open book; the book-file label keeps its value.
    m_context.reading->showChapter(QStringLiteral("1"));
    hide();
    Q_EMIT closed();
}

// The version comes from the caller, so the results go to that version's file even if the reading
// area shows the other one. The lists are not refilled here.
void ConcordancePanel::addResults(const QString &word, text::Version version, const QStringList &references)
{
    const AppendResult result = appendResults(m_context.dataFolder, version, word, references);
    if (!result.ok) {
        // A failure number goes to the error reporter; without one, `reason` is the text for the
        // user.
        if (result.failure.number != 0)
            report(result.failure);
        else
            m_context.services.dialogs->message(result.reason, programTitle);
        return;
    }
    // Names the word in its recorded form, as the list will show it: say "amen" appears as SAY
    // ''AMEN''.
    m_context.services.dialogs->message(recordedWord(word).toUpper() + QStringLiteral(" has been added to the Concordance"),
                                        programTitle);
}

} // namespace concordance
