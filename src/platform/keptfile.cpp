/*
 * Compares paths and stamps to decide whether contents read earlier still stand.
 */
#include "keptfile.h"

#include "services.h"

namespace platform {

bool KeptFile::isFresh(const QString &path, Clock *clock) const
{
    // The path is compared first, so asking about another path stamps no file.
    return !m_path.isEmpty() && path == m_path && isFresh(path, fileStamp(path), clock);
}

bool KeptFile::isFresh(const QString &path, const FileStamp &now, Clock *clock) const
{
    if (m_path.isEmpty() || path != m_path || !now.regular || now != m_stamp)
        return false;
    return clock ? settled(now, clock->msecsSinceEpoch()) : settled(now);
}

} // namespace platform
