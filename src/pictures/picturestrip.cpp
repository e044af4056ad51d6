/*
 * Shows the current book's catalogue pictures five at a time, with captions and numbers, and
 * passes clicks to the viewer. A refreshed book runs getchappic(), which filters the catalogue,
 * then alnpics(), which puts the records in chapter order. Paging works through the text of the
 * hidden label lblendpic: changing it runs redraw(), which maps five places of m_entries to the
 * slots, and loadSlots() then fills the thumbnails. m_entries must therefore be ready before that
 * text changes. The viewer gets the same list, so an index means the same picture in both.
 */
#include "picturestrip.h"

#include "pictures/picturebox.h"
#include "pictures/pictureviewer.h"
#include "platform/changelabel.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "text/readingarea.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

using platform::twipsRect;

namespace pictures {

namespace {

const QString designMarker = QStringLiteral("lblendpic");
// Also the sign pageForward() stops at, so redraw() must write exactly this text for places past
// the list.
const QString endText = QStringLiteral("end");
const QColor selectedColour(255, 0, 0);

QColor buttonTextColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::ButtonText);
}

void setTextColour(QLabel *label, QColor colour)
{
    // A new palette repaints the label, whatever its colours.
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

// What a slot says when its picture cannot be shown: its own text (the end marker's), else
// whether the picture file is missing or is there but cannot be read or decoded.
QString cardText(const PictureStrip::SlotPicture &slot)
{
    if (!slot.card.isEmpty())
        return slot.card;
    return !slot.file.isEmpty() && QFileInfo::exists(slot.file) ? QStringLiteral("cannot be loaded") : QStringLiteral("no picture");
}

} // namespace

// The controls are made before the connections because rebuild() writes to the labels. `viewer` is
// used later without a null test, so the caller must give one; the reading area may be null.
PictureStrip::PictureStrip(const text::FeatureContext &context, PictureViewer *viewer, QWidget *parent)
    : PaintedPanel(QStringLiteral("Picture5"), twipsRect(6480, 7680, 6855, 1935), QColor(0xf4, 0xe8, 0xc8),
                   QColor(0xc8, 0xa8, 0x70), parent),
      m_context(context), m_viewer(viewer)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    createControls();
    if (text::ReadingArea *reading = m_context.reading) {
        connect(reading, &text::ReadingArea::bookRefreshed, this, &PictureStrip::rebuild);
        connect(reading, &text::ReadingArea::chapterLoaded, this, &PictureStrip::chapterpic);
    }
}

void PictureStrip::createControls()
{
    const QFont font = designFont(QStringLiteral("Times New Roman"), 12, true);
    for (int i = 0; i < 5; ++i) {
        // Slot i owns imgp[i], the caption lblp[i] and the number lblp[i + 5]. Slot 2 starts at
        // 120 + 2640 = 2760 twips and is 1215 wide, leaving a gap of 105 before slot 3.
        const int left = 120 + 1320 * i;
        imgp[i] = new PictureBox(QStringLiteral("imgp(%1)").arg(i), twipsRect(left, 120, 1215, 1455), this);
        imgp[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        connect(imgp[i], &PictureBox::clicked, this, [this, i] { imgpClick(i); });

        lblp[i] = makeLabel(QStringLiteral("lblp(%1)").arg(i), QString(), twipsRect(left, i == 4 ? 1560 : 1440, 1215, 495), this);
        lblp[i]->setFont(font);
        lblp[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setTextColour(lblp[i], selectedColour);

        lblp[i + 5] = makeLabel(QStringLiteral("lblp(%1)").arg(i + 5), QString(), twipsRect(left, 0, 1215, 375), this);
        lblp[i + 5]->setFont(font);
        lblp[i + 5]->setAlignment(Qt::AlignCenter);
        setTextColour(lblp[i + 5], selectedColour);
    }
    // The numbers sit over the thumbnails' top edge.
    for (int i = 5; i < 10; ++i)
        lblp[i]->raise();

    const auto arrow = [this](const char *name, Qt::ArrowType type, int left) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(type);
        button->setGeometry(twipsRect(left, 720, 375, 375));
        return button;
    };
    // The arrows overlap the outer thumbnails (the left one ends at 375, slot 0 starts at 120), so
    // they are created after them to lie on top.
    SSCommand4 = arrow("SSCommand4", Qt::LeftArrow, 0);
    SSCommand3 = arrow("SSCommand3", Qt::RightArrow, 6360);
    connect(SSCommand3, &QToolButton::clicked, this, &PictureStrip::pageForward);
    connect(SSCommand4, &QToolButton::clicked, this, &PictureStrip::pageBack);

    lblendpic = new ChangeLabel(designMarker, this);
    lblendpic->setObjectName(QStringLiteral("lblendpic"));
    lblendpic->hide();
    connect(lblendpic, &ChangeLabel::changed, this, &PictureStrip::redraw);

    lbltm = new QLabel(this);
    lbltm->setObjectName(QStringLiteral("lbltm"));
    lbltm->hide();
    for (int i = 0; i < 3; ++i) {
        selfile_[i] = new QLineEdit(this);
        selfile_[i]->setObjectName(QStringLiteral("selfile(%1)").arg(i));
        selfile_[i]->hide();
    }
}

// Creates the lists on first use, with lstmc[0] standing for all three. Row n of every list comes
// from m_entries[n], so they are refilled together.
void PictureStrip::fillLists()
{
    m_listsPending = false;
    if (!lstmc[0]) {
        for (int i = 0; i < 3; ++i) {
            lstmc[i] = new QListWidget(this);
            lstmc[i]->setObjectName(QStringLiteral("lstmc(%1)").arg(i));
            lstmc[i]->hide();
        }
    }
    QStringList names, references, authors;
    for (const CatalogueRecord &entry : std::as_const(m_entries)) {
        names.append(entry.name);
        references.append(entry.reference);
        authors.append(entry.author);
    }
    for (QListWidget *list : lstmc)
        list->clear();
    lstmc[0]->addItems(names);
    lstmc[1]->addItems(references);
    lstmc[2]->addItems(authors);
}

void PictureStrip::getchappic()
{
    if (lstmc[0]) {
        for (QListWidget *list : lstmc)
            list->clear();
    }
    m_entries.clear();
    const QString book = m_context.reading ? m_context.reading->book() : QString();
    const QString path = cataloguePath(m_context.dataFolder);
    // A change of book alone filters the kept records again; the file is parsed again when the
    // kept copy is no longer fresh.
    if (!m_catalogueFile.isFresh(path)) {
        m_catalogueFile = platform::KeptFile(path);
        m_catalogue = readCatalogue(path);
    }
    m_bookRecords = bookRecords(m_catalogue, book);
    // Stays 0 when no record of the book has a readable chapter.
    int highest = 0;
    for (const CatalogueRecord &record : std::as_const(m_bookRecords))
        highest = std::max(highest, referenceChapter(record.reference, book));
    lbltm->setText(QString::number(highest));
    m_viewer->setEntries({});
    m_viewer->setPosition(0);
}

// Needs m_bookRecords from getchappic(), so it runs second.
void PictureStrip::alnpics()
{
    const QString book = m_context.reading ? m_context.reading->book() : QString();
    m_entries = buildBookPictures(m_bookRecords, book).entries;
    // The hidden lists are never painted: before the first paint they wait for it.
    if (lstmc[0] || window()->isVisible()) {
        fillLists();
    } else if (!m_listsPending) {
        // A second rebuild before the first paint queues nothing more. The queued call reads
        // m_entries when it runs, and does nothing if fillLists() has cleared the flag by then.
        m_listsPending = true;
        afterFirstPaint(this, [this] {
            if (m_listsPending)
                fillLists();
        });
    }
    m_viewer->setEntries(m_entries);
    // Going through the empty text makes "4" a change even when the strip already stands on its
    // first page; redraw() ignores the empty step.
    lblendpic->setText(QString());
    lblendpic->setText(QStringLiteral("4"));
}

void PictureStrip::rebuild()
{
    getchappic();
    alnpics();
}

void PictureStrip::showSaved(const PictureSelection &saved)
{
    // Rebuilding first brings a newly appended record into m_entries. The picture is still not
    // found there when it belongs to another book or its reference has no chapter, and is then
    // shown directly.
    rebuild();
    const qsizetype index = entryNamed(m_entries, saved.title);
    if (index >= 0)
        m_viewer->showEntryAt(int(index));
    else
        m_viewer->showPicture(saved);
}

// Moves the viewer's position but not the strip's page; a chapter without pictures leaves the
// position alone.
void PictureStrip::chapterpic()
{
    if (!m_context.reading)
        return;
    const qsizetype j = firstEntryOfChapter(m_entries, m_context.reading->bookStem(),
                                            platform::leadingNumber(m_context.reading->chapter()));
    if (j >= 0)
        m_viewer->setPosition(int(j));
}

// The thumbnails on show stay, since the boxes hold their own images. The cards in m_cards are
// kept because they depend on no file.
void PictureStrip::clearCache()
{
    m_cache.clear();
    m_viewer->clearCache();
}

void PictureStrip::clrf()
{
    for (int i = 0; i < 5; ++i)
        setTextColour(lblp[i], buttonTextColour(this));
}

// The index in m_entries of the fifth slot's picture: 4 on the first page, 9 on the second.
int PictureStrip::marker() const
{
    return platform::leadingNumber(lblendpic->text());
}

void PictureStrip::redraw()
{
    if (lblendpic->text().isEmpty())
        return;
    // With marker 9 and seven entries, start is 5: slots 0 and 1 show entries 5 and 6, numbered 6
    // and 7, and the other three show the end marker.
    const int start = marker() - 4;
    const QString book = m_context.reading ? m_context.reading->book() : QString();
    const QString folder = picturesFolder(m_context.dataFolder);
    for (int i = 0; i < 5; ++i) {
        const qsizetype k = qsizetype(start) + i;
        if (k >= m_entries.size() || k < 0) {
            m_slots[i] = {endMarkerPath(m_context.dataFolder), endText};
            lblp[i]->setText(endText);
            lblp[i + 5]->setText(endText);
            continue;
        }
        const CatalogueRecord &entry = m_entries.at(k);
        m_slots[i] = {pictureFile(folder, entry.name), {}};
        lblp[i]->setText(shortReference(entry.reference, book));
        lblp[i + 5]->setText(QString::number(k + 1));
    }
    // Before the window is first shown, the text comes first: the thumbnails are read once
    // the window has painted.
    if (window()->isVisible())
        loadSlots();
    else
        m_pending = true;
    clrf();
}

void PictureStrip::loadSlots()
{
    m_pending = false;
    m_loadQueued = false;
    for (int i = 0; i < 5; ++i) {
        const QSize size = imgp[i]->pictureSize();
        // A null image is cached too, so a damaged file is not decoded again until it changes, its
        // entry is dropped or the cache is cleared.
        const QImage image = m_cache.load(m_slots[i].file, size);
        if (!image.isNull()) {
            imgp[i]->setImage(image);
            continue;
        }
        const QString text = cardText(m_slots[i]);
        const QString key = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height()) + text;
        auto card = m_cards.constFind(key);
        // Reusing the stored card keeps its cache key, so setImage() sees the same image and skips
        // the repaint.
        if (card == m_cards.constEnd())
            card = m_cards.insert(key, noPictureCard(size, text));
        imgp[i]->setImage(*card);
    }
}

void PictureStrip::paintEvent(QPaintEvent *event)
{
    PaintedPanel::paintEvent(event);
    if (m_pending && !m_loadQueued) {
        // Further paints before the timer fires queue no second load. The zero timer lets this
        // paint finish before any picture is decoded.
        m_loadQueued = true;
        QTimer::singleShot(0, this, &PictureStrip::loadSlots);
    }
}

void PictureStrip::pageForward()
{
    // With exactly five entries the fifth slot is still a picture, so one more page, all end
    // markers, can be reached.
    if (lblp[4]->text() == endText)
        return;
    if (lblendpic->text() == designMarker)
        lblendpic->setText(QStringLiteral("4"));
    else
        lblendpic->setText(QString::number(marker() + 5));
    clrf();
}

void PictureStrip::pageBack()
{
    if (lblp[5]->text() == QLatin1String("1") || m_entries.isEmpty())
        return;
    // The floor of 4 keeps the first slot from falling below entry 0.
    lblendpic->setText(QString::number(std::max(4, marker() - 5)));
}

void PictureStrip::imgpClick(int slot)
{
    clrf();
    // The same mapping as in redraw(): slot 2 at marker 9 gives entry 7, the thumbnail numbered 8.
    const qsizetype k = qsizetype(slot) + marker() - 4;
    const bool inList = k >= 0 && k < m_entries.size();
    // A click past the list gives an empty record, which clears the fields and the viewer's
    // clicked entry.
    const CatalogueRecord entry = inList ? m_entries.at(k) : CatalogueRecord();
    selfile_[0]->setText(entry.name);
    selfile_[1]->setText(entry.reference);
    selfile_[2]->setText(entry.author);
    m_viewer->setClickedEntry(entry);
    setTextColour(lblp[slot], selectedColour);
    if (inList)
        m_viewer->showEntryAt(int(k));
    else if (m_entries.isEmpty() && k == 0)
        m_viewer->showEndMarker();
    m_viewer->show();
    m_viewer->raise();
}

} // namespace pictures
