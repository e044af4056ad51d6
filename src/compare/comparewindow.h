#pragma once

#include "platform/services.h"
#include "text/bookfile.h"
#include "versepairs.h"

#include <QMainWindow>
#include <QPointer>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTableView;
class QTimer;

namespace platform {
class Preferences;
}
namespace text {
class ReadingArea;
struct FeatureContext;
}

namespace compare {

class MarkedTextDelegate;
class VerseTableModel;

// The Compare Versions window: the main window's chapter in both versions, one row per verse,
// the words that differ marked. It follows the reading area while it is shown and reads the
// chapter through the book files; a click on a verse takes the main window there. A window of
// its own; its size and place are kept in the preferences.
class CompareWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit CompareWindow(const text::FeatureContext &context);
    ~CompareWindow() override;

    // Shows the window (where it was last time) on the main window's chapter.
    void open();

    // Reads the main window's chapter again and shows it; nothing while hidden.
    void refresh();

    // Writes the comparison as a PDF file; false (and a reason in `why`) when it could not.
    bool exportPdf(const QString &path, QString *why = nullptr);

    const QList<VersePair> &rows() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenu();
    void restorePlace();
    void savePlace();
    void setMarksShown(bool shown);
    void goToVerse(int row);
    void print();
    void askAndExportPdf();
    void updateCaptions();
    // The reading view's font for the table; false when it has it already.
    bool takeReadingFont();
    // Row heights for the table's font and column widths.
    void fitRows();
    void fitNumberColumn();
    void fitRow(int row);
    void fitVisibleRows();
    void fitSomeRows();
    QSize textColumnWidths() const;
    MarkedTextDelegate *delegate() const;
    void updateCount(const QStringList &problems);
    std::unique_ptr<QTextDocument> document() const;
    QString chapterTitle() const;

    QPointer<text::ReadingArea> m_reading;
    platform::Services m_services;
    platform::Preferences *m_preferences = nullptr;
    QString m_dataFolder;
    text::BookFileCache m_books;
    bool m_placed = false;

    // What the rows show.
    QString m_book;
    QString m_stem;
    int m_chapter = 0;
    QString m_captions[2];
    QList<Verse> m_sides[2]; // the verses the rows were made from

    VerseTableModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QCheckBox *m_marksBox = nullptr;
    QLabel *m_countLabel = nullptr;
    QTimer *m_fitRows = nullptr;
    QTimer *m_fitRest = nullptr;
    QFont m_fittedFont;
    QSize m_fittedWidths;
    std::vector<char> m_fitted; // per row: fitted to its text
    std::size_t m_nextToFit = 0;
    bool m_fitAfterPaint = false;
};

// Adds the "Compare Versions" entry (F9) to `menu`; the window is made on its first opening
// and handed to `windows`, whose owner deletes it.
QAction *addCompareWindowEntry(QMenu *menu, const text::FeatureContext &context, std::vector<QWidget *> &windows);

} // namespace compare
