/*
 * Shows the open book and chapter in labels and steps to the next chapter on mouse moves over a
 * strip. prepare() fills both labels on opening; after that the reading area's chapterLoaded
 * signal keeps the chapter label current.
 */
#include "bookmarkplaceholder.h"

#include "platform/twips.h"
#include "text/readingarea.h"

#include <QLabel>

using platform::twipsRect;

BookmarkPlaceholder::BookmarkPlaceholder(text::ReadingArea *reading, QWidget *parent)
    : PlaceholderPanel(QStringLiteral("Picture1"), QStringLiteral("BOOK MARKER"), twipsRect(800, 1800, 4935, 5295),
                       QStringLiteral("Command7"), QStringLiteral("Close"), parent),
      m_reading(reading)
{
    for (int i = 0; i < 3; ++i) {
        // The tops fall at 720, 1080 and 1440 twips; the last label ends at 1755, just above the
        // strip at 1800.
        LBLMRK[i] = makeLabel(QStringLiteral("LBLMRK(%1)").arg(i), QString(), twipsRect(600, 720 + i * 360, 3735, 315), this);
        LBLMRK[i]->setFont(designFont(QStringLiteral("Times New Roman"), 12));
        if (i == 0)
            setColours(LBLMRK[i], Qt::black);
        else
            setColours(LBLMRK[i], Qt::white, QColor(0x6a, 0x5a, 0x3a));
    }
    auto *strip = new MouseMoveStrip(QStringLiteral("Picture2"), twipsRect(800, 1800, 2415, 375), this);
    connect(strip, &MouseMoveStrip::mouseMoved, reading, &text::ReadingArea::nextChapter);
    connect(reading, &text::ReadingArea::chapterLoaded, this, [this] { LBLMRK[2]->setText(m_reading->chapter()); });
}

bool BookmarkPlaceholder::prepare(bool)
{
    // LBLMRK[0] is not filled and stays empty.
    LBLMRK[1]->setText(m_reading->bookStem());
    LBLMRK[2]->setText(m_reading->chapter());
    return true;
}
