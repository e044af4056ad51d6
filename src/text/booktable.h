#pragma once

#include <QString>
#include <QStringList>

namespace text {

// The 66 books in canonical order; book files are named after them.
const QStringList &bookTable();

// The table's spelling of `name` (compared without regard to case), or an empty text when
// `name` is not a book of the table. Anything that builds a book file path goes through this,
// so no text can name a file outside the text folder.
QString bookTableName(const QString &name);

} // namespace text
