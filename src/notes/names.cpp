/*
 * Turns typed or listed names into file paths and words the reason when a name is refused. Typed
 * names pass through applyNameRules() and then nameFault(); names from a listing or an open note
 * skip the rules, which could change them into another file's name, and go to asStandingFault()
 * instead. The path is filled in only when no fault is found, so callers must test ok() before
 * using it.
 */
#include "names.h"

#include "platform/textfile.h"

namespace notes {

QString applyNameRules(const QString &typed)
{
    QString name;
    name.reserve(typed.size());
    // For example, a/b "c" becomes a'b ''c''. Trimming comes last and takes blanks from the ends
    // only.
    for (const QChar c : typed) {
        if (c == u'"')
            name += QLatin1String("''");
        else if (c == u'\\' || c == u'/')
            name += u'\'';
        else
            name += c;
    }
    return name.trimmed();
}

NameFault nameFault(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Cc and also the Unicode line and paragraph separators: nothing a file name should hold.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return NameFault::ControlCharacter;
        // Half a surrogate pair has no spelling on disk.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return NameFault::ControlCharacter;
    }
    // The count test alone would hold for an empty name, 0 being equal to 0, so that case is
    // excluded and counts as no fault.
    if (!name.isEmpty() && name.count(u'.') == name.size())
        return NameFault::OnlyDots;
    return NameFault::None;
}

namespace {

NamedFile namedFile(const QString &folder, const QString &typed, QStringView extension)
{
    NamedFile file;
    file.name = applyNameRules(typed);
    // The name is judged before the extension is added; with it, ".." would no longer consist of
    // dots alone.
    file.fault = nameFault(file.name);
    if (file.ok())
        file.path = platform::resolvePath(folder, file.name + extension.toString());
    return file;
}

} // namespace

NamedFile bookmarkFile(const QString &dataFolder, const QString &typed)
{
    return namedFile(dataFolder, typed, u".bkm");
}

NamedFile noteFile(const QString &notesFolder, const QString &typed)
{
    return namedFile(notesFolder, typed, u".not");
}

namespace {

NameFault asStandingFault(const QString &fileName)
{
    // Needed only for names that skip the rules, since the rules leave no slash behind.
    if (fileName.contains(u'/'))
        return NameFault::Slash;
    return nameFault(fileName);
}

} // namespace

NamedFile listedFile(const QString &folder, const QString &entry)
{
    NamedFile file;
    file.name = entry.chopped(qMin<qsizetype>(4, entry.size()));
    // The whole entry is tested, extension included. An empty one is refused here, because
    // nameFault() would let it pass.
    file.fault = entry.isEmpty() ? NameFault::OnlyDots : asStandingFault(entry);
    if (file.ok())
        file.path = platform::joinPath(folder, entry);
    return file;
}

NamedFile namedNoteFile(const QString &notesFolder, const QString &name)
{
    NamedFile file;
    file.name = name;
    file.fault = asStandingFault(name);
    if (file.ok())
        file.path = platform::resolvePath(notesFolder, name + QStringLiteral(".not"));
    return file;
}

QString nameFaultText(NameFault fault, const QString &kind)
{
    // With no default case, compilers that check enum switches can warn when a new fault has no
    // text. None gives an empty string.
    switch (fault) {
    case NameFault::ControlCharacter:
        return QStringLiteral("A %1 name cannot hold a tab, a line break or another control character.").arg(kind);
    case NameFault::OnlyDots:
        return QStringLiteral("A %1 name cannot be made of dots alone.").arg(kind);
    case NameFault::Slash:
        return QStringLiteral("A %1 name cannot hold a slash.").arg(kind);
    case NameFault::None:
        break;
    }
    return QString();
}

} // namespace notes
