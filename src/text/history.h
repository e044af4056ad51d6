#pragma once

#include "place.h"

#include <QList>
#include <optional>

namespace text {

// The places shown, in order, as a web browser keeps them: going back and then somewhere new
// drops the places ahead; nothing else is dropped until the history holds `capacity` places,
// when the oldest goes. It also keeps the last few different chapters shown, newest first.
class History
{
public:
    static constexpr qsizetype capacity = 200;
    static constexpr qsizetype recentCount = 10;

    // A place shown by a navigation: it becomes the current one (showing the current place
    // again adds nothing).
    void visit(const Place &place);
    // The place before or after the current one, made current; nothing at either end.
    std::optional<Place> back();
    std::optional<Place> forward();
    // A place shown by walking back or forward: only the recent chapters take note.
    void arrived(const Place &place);

    bool canGoBack() const { return m_current > 0; }
    bool canGoForward() const { return m_current + 1 < m_places.size(); }
    const QList<Place> &places() const { return m_places; }
    qsizetype currentIndex() const { return m_current; }
    // The last `recentCount` different chapters shown, newest first.
    const QList<Place> &recentChapters() const { return m_recent; }

private:
    void noteRecent(const Place &place);

    QList<Place> m_places;
    qsizetype m_current = -1;
    QList<Place> m_recent;
};

} // namespace text
