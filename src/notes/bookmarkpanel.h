#pragma once

#include "bookmarks.h"
#include "platform/panelkit.h"
#include "platform/services.h"

#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace text {
class ReadingArea;
struct FeatureContext;
}

// The bookmark panel `Picture1`: named reading positions, one ".bkm" file each in the data
// folder. The three labels `LBLMRK(0..2)` (name, book, chapter) are the panel's state; Open
// moves the reader there through the reading area's position labels.
class BookmarkPanel : public FeaturePanel
{
    Q_OBJECT
public:
    BookmarkPanel(const text::FeatureContext &context, QWidget *parent);
    ~BookmarkPanel() override;

    // Opening fills the book and chapter labels from the current position; the name stays.
    bool prepare(bool fromButton) override;

    // The three labels at once (a bookmark looked up elsewhere, such as the maintainer's list).
    void setBookmark(const notes::Bookmark &bookmark);
    notes::Bookmark bookmark() const;

private:
    void createControls();
    void refreshFiles();
    QString selectedEntry() const;
    void chooseBookmark();
    void openBookmark();
    void updateBookmark();
    void newBookmark();
    void deleteBookmark();
    bool writeBookmark(const QString &path, const notes::Bookmark &bookmark);
    void tell(const QString &text);

    text::ReadingArea *m_reading;
    QString m_dataFolder;
    platform::Services m_services;

    QLabel *LBLMRK[3] = {};
    QListWidget *File1 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command10 = nullptr;
    QPushButton *Command11 = nullptr;
    QPushButton *Command7 = nullptr;
    MouseMoveStrip *Picture2 = nullptr;
};
