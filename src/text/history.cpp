/*
 * Keeps the visited places as a list with a current index, which back and forward only move, while
 * a visit to a new place cuts off whatever lies ahead and appends.
 */
#include "history.h"

namespace text {

QString versionName(Version version)
{
    return QString::fromLatin1(version == Version::Kjv ? kjvFolderName : newFolderName);
}

void History::visit(const Place &place)
{
    noteRecent(place);
    if (m_current >= 0 && m_places.at(m_current) == place)
        return;
    // With five places and the current index at 2, three stay and the new one lands at index 3.
    m_places.resize(m_current + 1);
    m_places.append(place);
    if (m_places.size() > capacity)
        m_places.removeFirst();
    m_current = m_places.size() - 1;
}

std::optional<Place> History::back()
{
    if (!canGoBack())
        return std::nullopt;
    return m_places.at(--m_current);
}

std::optional<Place> History::forward()
{
    if (!canGoForward())
        return std::nullopt;
    return m_places.at(++m_current);
}

void History::arrived(const Place &place)
{
    noteRecent(place);
}

void History::noteRecent(const Place &place)
{
    // Removing first moves a revisited chapter to the front, with its newest verse.
    m_recent.removeIf([&](const Place &kept) { return kept.sameChapter(place); });
    m_recent.prepend(place);
    if (m_recent.size() > recentCount)
        m_recent.removeLast();
}

} // namespace text
