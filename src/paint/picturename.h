#pragma once

#include <QString>

// The name typed into Save Picture, turned into a catalogue picture name.
namespace paint {

struct PictureName
{
    enum class Kind {
        Cancel,  // empty or blanks only: nothing is saved
        Refused, // `message` says why
        Name,    // `name` is the picture name to save under
    };
    Kind kind = Kind::Cancel;
    QString name;
    QString message;
};

// Trims the answer and applies the name rules (a double quote becomes two apostrophes, a
// backslash or a slash one apostrophe); refuses control characters and names made only of dots.
PictureName pictureName(const QString &answer);

// The question "File Found" asks before a picture is replaced.
QString replaceQuestion(const QString &name);

} // namespace paint
