#pragma once

#include "pictures/catalogue.h"
#include "pictures/pictureloader.h"
#include "platform/keptfile.h"
#include "platform/panelkit.h"
#include "text/featurecontext.h"

#include <QHash>
#include <QImage>
#include <array>

class ChangeLabel;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace pictures {

class PictureBox;
class PictureViewer;

// The chapter picture strip `Picture5` under the reading view: five thumbnails of the current
// book's pictures (`imgp`), their short references (`lblp(0..4)`) and position numbers
// (`lblp(5..9)`), and two arrows that page through the book's pictures five at a time. It
// builds the book picture list that it shares with the viewer, rebuilds it when the book
// changes and points the viewer at each loaded chapter's first picture.
class PictureStrip : public PaintedPanel
{
    Q_OBJECT
public:
    PictureStrip(const text::FeatureContext &context, PictureViewer *viewer, QWidget *parent);

    // The current book's records from the catalogue into `lbltm` (their highest chapter);
    // the viewer goes to the first entry.
    void getchappic();
    // The book picture list from what getchappic found, the viewer's range, the first page.
    void alnpics();
    // getchappic, then alnpics: after the catalogue changed.
    void rebuild();
    // The viewer to the first entry of the current chapter.
    void chapterpic();
    // After a picture was saved into the catalogue: the list rebuilt, and the viewer on the
    // saved picture with its own title and caption.
    void showSaved(const PictureSelection &saved);
    // No slot selected.
    void clrf();

    const QList<CatalogueRecord> &entries() const { return m_entries; }
    PictureViewer *viewer() const { return m_viewer; }
    // Forgets the decoded pictures, the viewer's too.
    void clearCache();
    // Thumbnails drawn before the window was first shown wait for its first paint.
    bool picturesPending() const { return m_pending; }

    // What a slot shows: a picture file, and the card's text should it not load (empty: the
    // card says why).
    struct SlotPicture
    {
        QString file;
        QString card;
    };

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createControls();
    void redraw();
    void pageForward();
    void pageBack();
    void imgpClick(int slot);
    int marker() const;
    void loadSlots();
    // The book picture list into the hidden lists `lstmc(0..2)`, made on their first filling.
    void fillLists();

    text::FeatureContext m_context;
    PictureViewer *m_viewer;
    // The catalogue as last read: every change of book asks for it.
    platform::KeptFile m_catalogueFile;
    QList<CatalogueRecord> m_catalogue;
    QList<CatalogueRecord> m_bookRecords;
    QList<CatalogueRecord> m_entries;
    PictureCache m_cache;
    // The drawn cards by size and text: every strip of a book with few pictures shows them.
    QHash<QString, QImage> m_cards;
    std::array<SlotPicture, 5> m_slots{};
    bool m_pending = false;
    bool m_loadQueued = false;
    bool m_listsPending = false;

    std::array<PictureBox *, 5> imgp{};
    std::array<QLabel *, 10> lblp{};
    QToolButton *SSCommand3 = nullptr;
    QToolButton *SSCommand4 = nullptr;
    ChangeLabel *lblendpic = nullptr;
    QLabel *lbltm = nullptr;
    std::array<QListWidget *, 3> lstmc{};
    std::array<QLineEdit *, 3> selfile_{};
};

} // namespace pictures
