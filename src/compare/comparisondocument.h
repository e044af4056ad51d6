#pragma once

#include "versepairs.h"

#include <QFont>
#include <QString>
#include <memory>

class QTextDocument;

namespace compare {

// What a printed comparison shows: a title line, then a table of three columns (verse number,
// the left version, the right version) with a header row repeated on every page.
struct ComparisonPage
{
    QString title;
    QString leftCaption;
    QString rightCaption;
    QList<VersePair> rows;
    bool marks = true; // the differing words underlined on a light background
    QFont font;
};

std::unique_ptr<QTextDocument> comparisonDocument(const ComparisonPage &page);

} // namespace compare
