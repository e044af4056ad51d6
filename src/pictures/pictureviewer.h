#pragma once

#include "pictures/catalogue.h"
#include "pictures/pictureloader.h"
#include "platform/panelkit.h"
#include "text/featurecontext.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace pictures {

class PictureBox;

// The picture viewer `picp`: one entry of the book's picture list large, its name above
// (`LBLPICP`) and its reference below (`lblvs`), and the scroll bar `picnm` that steps through
// the list. Its contents follow the position also while it is hidden.
class PictureViewer : public FeaturePanel
{
    Q_OBJECT
public:
    PictureViewer(const text::FeatureContext &context, QWidget *parent);

    // The book's new picture list: the position's range becomes 0 .. n - 1 and the entry at
    // the position is shown again; an empty list empties title and caption.
    void setEntries(const QList<CatalogueRecord> &entries);
    qsizetype count() const { return m_entries.size(); }

    int position() const;
    // Moves the position; a different position shows its entry.
    void setPosition(int position);
    // Moves the position to `index` and shows that entry even when the position was there.
    void showEntryAt(int index);
    // The end marker's picture with empty title and caption (a click on an empty strip).
    void showEndMarker();
    // A picture that is not in the list (one just saved for another book): its file, title and
    // caption; the position stays.
    void showPicture(const PictureSelection &picture);
    // The thumbnail clicked last, whose reference and credit a painting saved from the viewer
    // takes.
    void setClickedEntry(const CatalogueRecord &entry) { m_clicked = entry; }

    QString title() const;   // LBLPICP
    QString caption() const; // lblvs
    const QImage &shownImage() const;
    // Opening the viewer reads the picture noted while it was hidden.
    void setVisible(bool visible) override;
    // Forgets the decoded pictures; the next showing reads its file again.
    void clearCache() { m_cache.clear(); }

Q_SIGNALS:
    // The Paint button: paint over the picture shown (its file empty when none is shown).
    void paintRequested(const pictures::PictureSelection &picture);

private:
    void createControls();
    void picnmChange();
    void showEntry(int index);
    void showPictureFile(QString file);

    text::FeatureContext m_context;
    QList<CatalogueRecord> m_entries;
    PictureCache m_cache{8};
    QString m_shownFile;   // the file of the picture shown; empty when none was shown yet
    QString m_pendingFile; // noted while the viewer is hidden, read when it opens
    CatalogueRecord m_clicked;

    QLabel *LBLPICP = nullptr;
    PictureBox *pick = nullptr;
    QLabel *lblvs = nullptr;
    QScrollBar *picnm = nullptr;
    QPushButton *Command32 = nullptr;
    QPushButton *Command37 = nullptr;
};

} // namespace pictures
