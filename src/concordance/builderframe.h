#pragma once

#include "builder.h"
#include "text/featurecontext.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace concordance {

// The maintainer's frame `Frame2` ("make concordance"), placed to the right of the window's
// visible area and reached with the keyboard: Make (`Command27`) builds the current version's
// concordance from the word list, a step per tick of `Timer2`, Cancel (`Command23`) stops it
// and keeps the old file; the one-go builder (`Command13`) writes the four-field records of the
// KJV to a file of their own; the copy (`Command18`); the bookmark lookup (`List2`).
class BuilderFrame : public QGroupBox
{
    Q_OBJECT
public:
    BuilderFrame(const text::FeatureContext &context, QWidget *parent);

    // One step of the running build (what `Timer2` calls).
    void tick();
    const Builder &builder() const { return m_builder; }

Q_SIGNALS:
    // A build started or ended.
    void buildRunning(bool running);
    // The lookup found a bookmark: its name, book and chapter.
    void bookmarkFound(const QString &name, const QString &book, const QString &chapter);

private:
    void createControls();
    void startBuild(Builder::Form form);
    void cancel();
    void copy();
    void lookup();
    void showProgress();
    void report(const Failure &failure, const QString &reason);

    text::FeatureContext m_context;
    search::BookLibrary m_books;
    Builder m_builder;

    QPushButton *Command27 = nullptr;
    QPushButton *Command23 = nullptr;
    QPushButton *Command13 = nullptr;
    QPushButton *Command18 = nullptr;
    QTimer *Timer2 = nullptr;
    QListWidget *List2 = nullptr;
    QLabel *lbln = nullptr;
    QLabel *wrd = nullptr;
    QLabel *Label32 = nullptr;
    QLabel *books = nullptr;
    QProgressBar *pbar2 = nullptr;
    QProgressBar *pbar3 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text1 = nullptr;
};

} // namespace concordance
