#pragma once

#include "placeholderpanel.h"

#include <array>

namespace text {
class ReadingArea;
}

// The bookmark panel until bookmarks come: the three labels (name, book, chapter) and the strip
// whose every mouse move shows the next chapter.
class BookmarkPlaceholder : public PlaceholderPanel
{
    Q_OBJECT
public:
    BookmarkPlaceholder(text::ReadingArea *reading, QWidget *parent);

    bool prepare(bool fromButton) override;

private:
    text::ReadingArea *m_reading;
    std::array<QLabel *, 3> LBLMRK;
};
