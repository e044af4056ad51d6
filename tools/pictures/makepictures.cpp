// Draws the pictures Veltara ships with and writes their catalogue.
//
//   makepictures DATA OUT
//
// DATA is the data folder whose KJV texts the cards quote; OUT receives pics/*.jpg,
// picend.jpg and pics2.dat. Every picture is 432 x 500 pixels, drawn from the tables below.
#include "art.h"
#include "geography.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLinearGradient>
#include <QLocale>
#include <QMap>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <span>

using namespace art;

namespace {

// Both folders are set once by main() before any drawing starts. linesOf() reads the texts below
// dataFolder, while save(), endCard() and main() build their output paths from outFolder.
QString dataFolder;
QString outFolder;
// Grows by one record for each save() and reaches the disk in main() after the last picture, so a
// run that stops early writes no new catalogue.
QByteArray catalogue;
int pictureCount = 0;
const QString credit = QStringLiteral("Veltara drawing");

// Does not return: callers go straight on as if the failed condition could not hold, for example
// linesOf() reads the file right after its open check. The exit skips the destructors of local
// objects, so a picture being drawn at that moment is dropped.
void fail(const QString &why)
{
    std::fprintf(stderr, "makepictures: %s\n", qPrintable(why));
    std::exit(1);
}

// The image writer does not create folders, so main() has to make OUT/pics before the first call.
// A failed write ends the whole run with the path and the writer's own message.
void writeJpeg(const QImage &image, const QString &path, int quality = 84)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    // Optimized Huffman tables cost some encoding time and make the file smaller without changing
    // the pixels; the next setting keeps the JPEG baseline rather than progressive.
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image))
        fail(path + ": " + writer.errorString());
}

// ---- the layout manifest ---------------------------------------------------------------
//
// While a picture is drawn, its labels (the boxes of the lettering placed over a map, plan or
// chart) and the verses it quotes are noted; save() checks that every label lies inside the
// picture's frame and clear of every other label, and writes them all into the manifest
// (drawn.txt), which the tests hold against the shipped text. Its lines, tab-separated:
//   picture NAME KIND        KIND: title, map, plan, chart, scene or verse
//   frame X Y W H            the area the labels that follow must keep inside (an inset
//                            map is a second frame, and a label of the first)
//   label X Y W H OWNER TEXT a place's dot and its name share an owner and may touch
//   quote REFERENCE TEXT     a verse the picture quotes, "Book chapter verse"

struct Label
{
    QRectF box;
    QString text;
    int owner; // a place's dot and its name share an owner and may touch
    // An index into labelFrames, or -1 when the label was noted before any frame was opened;
    // checkLayout() reports such a label as cut off.
    int frame; // the frame it lies in: an inset map is a frame of its own
};
QVector<QRectF> labelFrames; // none: the picture has no labels
QRectF labelFrame;           // the last one, where labels are placed now
// Labels, quotes and frames belong to the picture being drawn. save() writes them out and clears
// them, so each picture must be saved before the next one starts noting its own.
QVector<Label> labels;
QStringList quotes;       // "Book chapter verse<TAB>text" for each verse quoted
QByteArray manifest;
// Collected over all pictures instead of failing at the first, so that one run lists every
// misplaced label; main() fails on the list at the end.
QStringList layoutFaults;

// Labels placed from here on must lie inside `frame` (the map's or chart's area).
// Labels placed from here on lie inside `frame` and are kept apart from the others in it; a
// second frame (an inset) is itself noted as a label of the first.
void labelsWithin(const QRectF &frame)
{
    // The newest frame owns the labels noted after it. An inset's own box must therefore go to
    // noteLabel() before the inset is opened here, or it would count as a label of itself. Opening
    // the outer rectangle again makes a new frame, whose labels are not compared with those of the
    // first.
    labelFrames.append(frame);
    labelFrame = frame;
}

// The last owner number handed out. save() does not reset it, so automatic numbers keep rising
// from picture to picture.
int owners = 0;

// Records a label for checking and for the manifest; it draws nothing. With no owner given, the
// label gets a fresh number and so may not overlap any other in its frame. Pass the same number
// for two boxes, such as a dot and its name, to let them touch.
void noteLabel(const QRectF &box, const QString &text, int owner = -1)
{
    if (text.isEmpty())
        return;
    // Line breaks in the lettering become spaces because a manifest record is a single line. The
    // frame index is the last one opened, so it is -1 while labelFrames is empty.
    labels.append({box, QString(text).replace(u'\n', u' '), owner < 0 ? ++owners : owner, int(labelFrames.size()) - 1});
}

// Adds to layoutFaults and never stops the run itself. It needs the labels and frames still in
// place, so save() calls it before clearing them.
void checkLayout(const QString &name)
{
    for (int i = 0; i < labels.size(); ++i) {
        const Label &a = labels[i];
        // The test for a negative index comes first and keeps labelFrames from being read out of
        // range. A box whose edge lies exactly on the frame still counts as inside.
        if (a.frame < 0 || !labelFrames[a.frame].contains(a.box))
            layoutFaults << QStringLiteral("%1: \"%2\" is cut off by the frame").arg(name, a.text);
        // Starting at i + 1 visits each pair once, so an overlap is reported a single time and no
        // label is compared with itself.
        for (int j = i + 1; j < labels.size(); ++j) {
            // Boxes that merely share an edge do not intersect. Labels in different frames are
            // skipped, since an inset lies on top of the outer map and its labels would otherwise
            // clash with that map's.
            if (a.frame == labels[j].frame && a.owner != labels[j].owner && a.box.intersects(labels[j].box))
                layoutFaults << QStringLiteral("%1: \"%2\" overlaps \"%3\"").arg(name, a.text, labels[j].text);
        }
    }
}

// One decimal place, so 34 is written as "34.0". The rounding affects the manifest text alone;
// checkLayout() works on the unrounded boxes.
QString number(qreal value)
{
    return QString::number(value, 'f', 1);
}

// One catalogue entry: the picture file and its record line, and its manifest lines.
void save(const QString &name, const QString &reference, const QImage &image, const char *kind)
{
    // Checked before anything is written: without a frame there is nothing to hold the labels
    // against, and the loop over frames below would leave them out of the manifest.
    if (!labels.isEmpty() && labelFrames.isEmpty())
        fail(name + ": labels without a frame");
    checkLayout(name);
    writeJpeg(image, QDir(outFolder).filePath(QStringLiteral("pics/%1.jpg").arg(name)));
    // Passing all three strings to a single arg() call fills the places in one pass, so a percent
    // sign inside one of them is not taken for another place. The record ends in CR LF whatever
    // the platform.
    catalogue += QStringLiteral("\"%1\",\"%2\",\"%3\"\r\n").arg(name, reference, credit).toUtf8();
    QString lines = QStringLiteral("picture\t%1\t%2\n").arg(name, QString::fromLatin1(kind));
    // Each frame line is followed directly by its own labels, because a reader of the manifest
    // assigns labels to the frame above them. Labels are therefore picked out by frame index
    // rather than written in the order they were placed.
    for (int f = 0; f < labelFrames.size(); ++f) {
        const QRectF &frame = labelFrames[f];
        lines += QStringLiteral("frame\t%1\t%2\t%3\t%4\n").arg(number(frame.x()), number(frame.y()), number(frame.width()), number(frame.height()));
        for (const Label &label : labels) {
            if (label.frame != f)
                continue;
        // The label text is filled in last, so a percent sign in it cannot be mistaken for a place
        // still to be filled.
        lines += QStringLiteral("label\t%1\t%2\t%3\t%4\t%5\t%6\n")
                     .arg(number(label.box.x()), number(label.box.y()), number(label.box.width()), number(label.box.height()))
                     .arg(label.owner)
                     .arg(label.text);
        }
    }
    for (const QString &quote : quotes)
        lines += QStringLiteral("quote\t%1\n").arg(quote);
    manifest += lines.toUtf8();
    // Without this reset the next picture would inherit these labels and quotes, be checked
    // against them and list them as its own.
    labels.clear();
    quotes.clear();
    labelFrames.clear();
    labelFrame = QRectF();
    ++pictureCount;
}

// ---- the shipped text ------------------------------------------------------------------

QMap<QString, QStringList> bookLines;

// Reads a book's file on first use and keeps its lines in bookLines, so repeated verse lookups do
// not touch the disk again. The book name is also the file name, so it must match exactly. Lines
// are split at CR LF; a file with bare line feeds would come back as one long line.
const QStringList &linesOf(const QString &book)
{
    auto found = bookLines.find(book);
    if (found != bookLines.end())
        return *found;
    QFile file(QDir(dataFolder).filePath(QStringLiteral("KJV/%1.txt").arg(book)));
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read the text of " + book);
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // Returns the copy held in the map, not the local list, which is gone when the function ends.
    return *bookLines.insert(book, lines);
}

// Counts the heading lines that begin with "Chapter " and a space; a text without headings gives
// 0.
int chapterCount(const QString &book)
{
    int count = 0;
    for (const QString &line : linesOf(book)) {
        if (line.startsWith(QLatin1String("Chapter ")))
            ++count;
    }
    return count;
}

// Lets a caller ask whether a verse exists without ending the program, as verse() does when it
// finds none.
bool hasVerse(const QString &book, int chapter, int number)
{
    bool inChapter = false;
    // The heading must equal the marker in full, so "Chapter 1" does not match "Chapter 10". The
    // space after the verse number does the same for verses: "1 " does not match a line starting
    // "16 ".
    const QString marker = QStringLiteral("Chapter %1").arg(chapter);
    const QString prefix = QStringLiteral("%1 ").arg(number);
    for (const QString &line : linesOf(book)) {
        if (line.startsWith(QLatin1String("Chapter ")))
            inChapter = line == marker;
        else if (inChapter && line.startsWith(prefix))
            return true;
    }
    return false;
}

// Runs the same search as hasVerse(), then drops the number and its space: for verse 16, the
// prefix "16 " is three characters long and the text starts after it. A missing verse ends the
// run, so a mistyped reference cannot produce a picture with an empty quotation.
QString verse(const QString &book, int chapter, int number)
{
    bool inChapter = false;
    const QString marker = QStringLiteral("Chapter %1").arg(chapter);
    const QString prefix = QStringLiteral("%1 ").arg(number);
    for (const QString &line : linesOf(book)) {
        if (line.startsWith(QLatin1String("Chapter ")))
            inChapter = line == marker;
        else if (inChapter && line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    fail(QStringLiteral("no verse %1 %2:%3").arg(book).arg(chapter).arg(number));
    // Not reached, since fail() exits; it is here because the function must return a value.
    return {};
}

// Verses `first` to `last` of a chapter, joined by a space, noted in the manifest as quoted.
QString quote(const QString &book, int chapter, int first, int last)
{
    // The picture gets the verses as one passage, but the manifest gets one quote line per verse,
    // so Numbers 6, 24 to 26 leaves three entries. The notes go to whichever picture is saved
    // next, so call this before that picture's save(). If last is below first, the result is empty
    // and nothing is noted.
    QStringList texts;
    for (int number = first; number <= last; ++number) {
        texts << verse(book, chapter, number);
        quotes << QStringLiteral("%1 %2 %3\t%4").arg(book).arg(chapter).arg(number).arg(texts.last());
    }
    return texts.join(u' ');
}

// "3" or "22-23".
QString verseSpan(int first, int last)
{
    // Equal ends give the single number: 3 and 3 become "3", while 22 and 23 become "22-23".
    return last > first ? QStringLiteral("%1-%2").arg(first).arg(last) : QString::number(first);
}

// The catalogue form, with a space after the colon, as in "Numbers 6: 24-26". The lettering on the
// title cards is built separately and has no such space.
QString ref(const QString &book, int chapter, const QString &verses)
{
    return QStringLiteral("%1 %2: %3").arg(book).arg(chapter).arg(verses);
}

// ---- title cards -----------------------------------------------------------------------

struct Division
{
    // Encoded as Latin-1 and printed in capitals at the head of each card.
    const char *name;
    QColor light, dark, ink, accent;
    // Selects the case in emblem(). Several divisions may share one, as both groups of prophets do
    // with 3.
    int emblem;
};

// Book::division is an index into this table, so inserting or moving a row means renumbering the
// books. titleCards() also relies on rows 0 to 4 being the Old Testament.
const Division divisions[] = {
    {"The Law", QColor(0xf6, 0xe7, 0xc4), QColor(0xc9, 0xa2, 0x62), QColor(0x4a, 0x2c, 0x10), QColor(0x8c, 0x3b, 0x1c), 0},
    {"History", QColor(0xf1, 0xe9, 0xd0), QColor(0xa9, 0x9a, 0x6a), QColor(0x3a, 0x32, 0x18), QColor(0x5d, 0x6b, 0x2a), 1},
    {"Poetry and Wisdom", QColor(0xf3, 0xe6, 0xd8), QColor(0xb8, 0x8e, 0x7a), QColor(0x43, 0x21, 0x1e), QColor(0x8e, 0x2f, 0x4a), 2},
    {"Major Prophets", QColor(0xeb, 0xe6, 0xdc), QColor(0x8f, 0x8a, 0x9c), QColor(0x26, 0x22, 0x3a), QColor(0x8a, 0x4a, 0x12), 3},
    {"Minor Prophets", QColor(0xe8, 0xea, 0xdc), QColor(0x84, 0x98, 0x88), QColor(0x1e, 0x30, 0x28), QColor(0x9a, 0x5a, 0x10), 3},
    {"The Gospels", QColor(0xf4, 0xee, 0xda), QColor(0xb0, 0x9a, 0x55), QColor(0x33, 0x28, 0x0c), QColor(0x9c, 0x1c, 0x1c), 4},
    {"The Early Church", QColor(0xef, 0xea, 0xd8), QColor(0xa8, 0x86, 0x50), QColor(0x3a, 0x26, 0x10), QColor(0xb0, 0x4a, 0x10), 5},
    {"Letters of Paul", QColor(0xe9, 0xec, 0xe6), QColor(0x7f, 0x93, 0xa8), QColor(0x1a, 0x26, 0x3c), QColor(0x6a, 0x3c, 0x1a), 6},
    {"General Letters", QColor(0xee, 0xe8, 0xe2), QColor(0x9a, 0x86, 0x9c), QColor(0x2c, 0x1c, 0x32), QColor(0x5a, 0x3a, 0x78), 6},
    {"Prophecy", QColor(0xf5, 0xea, 0xcc), QColor(0xb2, 0x7e, 0x3a), QColor(0x3e, 0x1e, 0x08), QColor(0x9a, 0x6a, 0x10), 7},
};

// The name serves four purposes: the text file to read, the picture's file name, its catalogue
// entry and the heading on the card. Changing it for one purpose changes the others.
struct Book
{
    const char *name;
    int division;
    int chapter, verse, last; // the key verses: whole sentences
};

// Each row must name a book with a text file and verses that exist in it, or the run ends when its
// card is drawn. For example, {"Numbers", 0, 6, 24, 26} uses the colours and emblem of row 0 and
// quotes chapter 6, verses 24 to 26.
const Book books[] = {
    {"Genesis", 0, 1, 1, 1}, {"Exodus", 0, 20, 3, 3}, {"Leviticus", 0, 19, 18, 18}, {"Numbers", 0, 6, 24, 26}, {"Deuteronomy", 0, 6, 4, 5},
    {"Joshua", 1, 1, 9, 9}, {"Judges", 1, 21, 25, 25}, {"Ruth", 1, 1, 16, 17}, {"1 Samuel", 1, 16, 7, 7}, {"2 Samuel", 1, 7, 16, 16},
    {"1 Kings", 1, 3, 9, 9}, {"2 Kings", 1, 2, 11, 11}, {"1 Chronicles", 1, 16, 34, 34}, {"2 Chronicles", 1, 7, 14, 14}, {"Ezra", 1, 7, 10, 10},
    {"Nehemiah", 1, 8, 10, 10}, {"Esther", 1, 4, 14, 14}, {"Job", 2, 19, 25, 27}, {"Psalms", 2, 23, 1, 1}, {"Proverbs", 2, 3, 5, 5},
    {"Ecclesiastes", 2, 3, 11, 11}, {"Song of Solomon", 2, 2, 4, 4}, {"Isaiah", 3, 40, 31, 31}, {"Jeremiah", 3, 29, 11, 11},
    {"Lamentations", 3, 3, 23, 23}, {"Ezekiel", 3, 36, 26, 26}, {"Daniel", 3, 6, 22, 22}, {"Hosea", 4, 6, 6, 6}, {"Joel", 4, 2, 28, 29},
    {"Amos", 4, 5, 24, 24}, {"Obadiah", 4, 1, 15, 15}, {"Jonah", 4, 2, 9, 9}, {"Micah", 4, 6, 8, 8}, {"Nahum", 4, 1, 7, 7},
    {"Habakkuk", 4, 3, 18, 18}, {"Zephaniah", 4, 3, 17, 17}, {"Haggai", 4, 2, 9, 9}, {"Zechariah", 4, 4, 6, 6}, {"Malachi", 4, 4, 2, 2},
    {"Matthew", 5, 6, 33, 33}, {"Mark", 5, 10, 45, 45}, {"Luke", 5, 19, 10, 10}, {"John", 5, 3, 16, 16}, {"Acts", 6, 1, 8, 8},
    {"Romans", 7, 1, 16, 16}, {"1 Corinthians", 7, 13, 13, 13}, {"2 Corinthians", 7, 5, 17, 17}, {"Galatians", 7, 5, 22, 23},
    {"Ephesians", 7, 2, 8, 9}, {"Philippians", 7, 4, 13, 13}, {"Colossians", 7, 3, 23, 24}, {"1 Thessalonians", 7, 5, 21, 21},
    {"2 Thessalonians", 7, 3, 13, 13}, {"1 Timothy", 7, 6, 12, 12}, {"2 Timothy", 7, 3, 16, 17}, {"Titus", 7, 3, 8, 8},
    {"Philemon", 7, 1, 7, 7}, {"Hebrews", 8, 11, 1, 1}, {"James", 8, 1, 22, 22}, {"1 Peter", 8, 5, 7, 7}, {"2 Peter", 8, 3, 18, 18},
    {"1 John", 8, 4, 8, 8}, {"2 John", 8, 1, 6, 6}, {"3 John", 8, 1, 4, 4}, {"Jude", 8, 1, 24, 25}, {"Revelation", 9, 22, 13, 13},
};

// The division's emblem, about `s` pixels across, centred on `c`.
void emblem(QPainter &p, int kind, QPointF c, qreal s, QColor ink, QColor accent)
{
    // The cases change pen and brush freely; the matching restore() gives the caller's settings
    // back, so every case must leave by break and not by return.
    p.save();
    p.setPen(QPen(ink, 1.6));
    switch (kind) {
    case 0: { // two tablets
        for (int side = -1; side <= 1; side += 2) {
            // The two slabs mirror each other about the centre: the left spans -0.46 s to -0.04 s
            // and the right 0.04 s to 0.46 s. At s = 64 each is about 27 pixels wide with a gap of
            // about 5.
            const QRectF t(c.x() + (side < 0 ? -s * 0.46 : s * 0.04), c.y() - s * 0.42, s * 0.42, s * 0.8);
            QPainterPath tablet;
            tablet.moveTo(t.bottomLeft());
            tablet.lineTo(t.left(), t.top() + t.width() / 2);
            // The arc starts at 180 degrees, the left edge, where the previous line ended, and the
            // negative sweep takes it clockwise over the top to the right edge. A positive sweep
            // would sag into the slab instead.
            tablet.arcTo(QRectF(t.left(), t.top(), t.width(), t.width()), 180, -180);
            tablet.lineTo(t.bottomRight());
            tablet.closeSubpath();
            p.setBrush(mix(accent, Qt::white, 0.75));
            p.drawPath(tablet);
            for (int line = 0; line < 5; ++line) {
                // Starts just below the rounded head, which is half a width deep. At s = 64 the
                // lines run from about 16 to 37 pixels below the top of a slab 51 pixels high.
                const qreal y = t.top() + t.width() * 0.6 + line * t.height() * 0.1;
                p.drawLine(QPointF(t.left() + 5, y), QPointF(t.right() - 5, y));
            }
        }
        break;
    }
    case 1: { // a scroll
        const QRectF body(c.x() - s * 0.4, c.y() - s * 0.3, s * 0.8, s * 0.6);
        p.setBrush(mix(accent, Qt::white, 0.75));
        p.drawRect(body);
        p.setBrush(mix(accent, Qt::white, 0.45));
        // The rollers are centred on the body's side edges and drawn after it, so they cover its
        // ends. The text lines below start 0.14 s in, which clears the 0.08 s that a roller
        // reaches inward.
        p.drawRoundedRect(QRectF(body.left() - s * 0.08, body.top() - s * 0.06, s * 0.16, body.height() + s * 0.12), 5, 5);
        p.drawRoundedRect(QRectF(body.right() - s * 0.08, body.top() - s * 0.06, s * 0.16, body.height() + s * 0.12), 5, 5);
        for (int line = 0; line < 4; ++line) {
            const qreal y = body.top() + body.height() * (0.22 + line * 0.18);
            p.drawLine(QPointF(body.left() + s * 0.14, y), QPointF(body.right() - s * 0.14, y));
        }
        break;
    }
    case 2: { // a lyre
        // Painting an open path still fills it, so the brush has to be off for the frame to stay
        // an outline.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(accent, 3.2, Qt::SolidLine, Qt::RoundCap));
        QPainterPath frame;
        frame.moveTo(c + QPointF(-s * 0.3, -s * 0.42));
        frame.cubicTo(c + QPointF(-s * 0.5, -s * 0.1), c + QPointF(-s * 0.35, s * 0.3), c + QPointF(0, s * 0.4));
        frame.cubicTo(c + QPointF(s * 0.35, s * 0.3), c + QPointF(s * 0.5, -s * 0.1), c + QPointF(s * 0.3, -s * 0.42));
        p.drawPath(frame);
        p.drawLine(c + QPointF(-s * 0.36, -s * 0.3), c + QPointF(s * 0.36, -s * 0.3));
        p.setPen(QPen(ink, 1));
        // Five strings, closer together at the bottom than at the top: the outer ones go from 0.16
        // s off centre to 0.10 s, following the narrowing frame.
        for (int i = -2; i <= 2; ++i)
            p.drawLine(c + QPointF(i * s * 0.08, -s * 0.3), c + QPointF(i * s * 0.05, s * 0.3));
        break;
    }
    case 3: { // a lamp with its flame
        p.setBrush(mix(accent, Qt::white, 0.4));
        QPainterPath lamp;
        lamp.moveTo(c + QPointF(-s * 0.42, s * 0.05));
        lamp.quadTo(c + QPointF(-s * 0.1, s * 0.4), c + QPointF(s * 0.3, s * 0.12));
        lamp.lineTo(c + QPointF(s * 0.48, -s * 0.02));
        lamp.lineTo(c + QPointF(s * 0.25, -s * 0.02));
        lamp.quadTo(c + QPointF(-s * 0.1, -s * 0.12), c + QPointF(-s * 0.42, s * 0.05));
        p.drawPath(lamp);
        // The foot of the flame sits close to the tip of the spout, which is at 0.48 s, -0.02 s;
        // move the two together.
        flame(p, c + QPointF(s * 0.44, -s * 0.03), s * 0.42);
        break;
    }
    case 4: { // a fish
        p.setBrush(mix(accent, Qt::white, 0.7));
        p.setPen(QPen(accent, 2.4));
        QPainterPath fish;
        fish.moveTo(c + QPointF(-s * 0.45, -s * 0.2));
        fish.quadTo(c + QPointF(s * 0.05, -s * 0.5), c + QPointF(s * 0.45, 0));
        // The path is left open at the tail: the fill closes it, but no outline is drawn across
        // that end.
        fish.quadTo(c + QPointF(s * 0.05, s * 0.5), c + QPointF(-s * 0.45, s * 0.2));
        p.drawPath(fish);
        p.setBrush(accent);
        p.drawEllipse(c + QPointF(s * 0.22, -s * 0.05), 2.5, 2.5);
        break;
    }
    case 5: { // a flame over a dove's wings
        flame(p, c + QPointF(0, s * 0.4), s * 0.8);
        break;
    }
    case 6: { // a letter and a quill
        p.setBrush(mix(accent, Qt::white, 0.8));
        p.drawRect(QRectF(c.x() - s * 0.4, c.y() - s * 0.28, s * 0.8, s * 0.56));
        p.drawLine(c + QPointF(-s * 0.4, -s * 0.28), c + QPointF(0, s * 0.05));
        p.drawLine(c + QPointF(s * 0.4, -s * 0.28), c + QPointF(0, s * 0.05));
        p.setBrush(accent);
        QPainterPath quill;
        quill.moveTo(c + QPointF(s * 0.1, s * 0.45));
        // The tip of the quill reaches 0.62 s to the right, beyond half the nominal size, so this
        // emblem needs extra room on that side.
        quill.quadTo(c + QPointF(s * 0.3, -s * 0.2), c + QPointF(s * 0.62, -s * 0.5));
        quill.quadTo(c + QPointF(s * 0.45, s * 0.05), c + QPointF(s * 0.1, s * 0.45));
        p.drawPath(quill);
        break;
    }
    // Any kind without a case of its own ends up here; the divisions table uses 7 for it.
    default: { // a crown
        p.setBrush(QColor(0xe0, 0xb0, 0x40));
        p.setPen(QPen(ink, 1.6));
        QPainterPath crown;
        crown.moveTo(c + QPointF(-s * 0.42, s * 0.3));
        crown.lineTo(c + QPointF(-s * 0.46, -s * 0.2));
        crown.lineTo(c + QPointF(-s * 0.22, s * 0.02));
        crown.lineTo(c + QPointF(0, -s * 0.36));
        crown.lineTo(c + QPointF(s * 0.22, s * 0.02));
        crown.lineTo(c + QPointF(s * 0.46, -s * 0.2));
        crown.lineTo(c + QPointF(s * 0.42, s * 0.3));
        crown.closeSubpath();
        p.drawPath(crown);
        p.setBrush(accent);
        // One jewel on each of the three high points, slightly above the tip. Comparing with 0 is
        // exact here because the middle value is a literal 0.0.
        for (qreal x : {-0.46, 0.0, 0.46})
            p.drawEllipse(c + QPointF(x * s, x == 0 ? -s * 0.38 : -s * 0.22), 4, 4);
        break;
    }
    }
    p.restore();
}

// Draws one card per row of books, from top to bottom at fixed heights, and passes each finished
// image to save(). The text files supply the chapter count and the key verse, so a wrong row stops
// the run here.
void titleCards()
{
    for (const Book &book : books) {
        const Division &d = divisions[book.division];
        const QString name = QString::fromLatin1(book.name);
        QImage image = page();
        QPainter p(&image);
        antialias(p);
        // Seeding with the book's name gives different books their own pattern of fibres.
        parchment(p, image.rect(), d.light, d.dark, qHash(name));
        border(p, image.rect(), d.ink);
        const bool old = book.division <= 4;
        p.setPen(d.accent);
        p.setFont(serif(15, true));
        p.drawText(QRectF(0, 34, width, 22), Qt::AlignCenter,
                   QStringLiteral("%1  \u00b7  %2").arg(old ? "OLD TESTAMENT" : "NEW TESTAMENT", QString::fromLatin1(d.name).toUpper()));
        emblem(p, d.emblem, QPointF(width / 2.0, 100), 64, d.ink, d.accent);
        p.setPen(d.ink);
        // Long names shrink from 54 pixels towards a minimum of 20 to stay within the 70 pixel
        // band between the emblem and the chapter count.
        fitText(p, QRectF(24, 140, width - 48, 70), name, serif(54, true), Qt::AlignCenter, 20);
        const int chapters = chapterCount(name);
        p.setFont(serif(18, false, true));
        p.setPen(d.accent);
        p.drawText(QRectF(0, 210, width, 26), Qt::AlignCenter,
                   chapters == 1 ? QStringLiteral("one chapter") : QStringLiteral("%1 chapters").arg(chapters));
        ornament(p, QPointF(width / 2.0, 250), 120, d.accent);
        // The key verse on a lighter panel.
        const QRectF panel(40, 268, width - 80, 168);
        QColor wash = Qt::white;
        wash.setAlphaF(0.38);
        p.setPen(QPen(mix(d.dark, d.ink, 0.3), 1));
        p.setBrush(wash);
        p.drawRoundedRect(panel, 8, 8);
        // Besides fetching the text, this notes the verses for the manifest, which the save() at
        // the end of the loop writes under this card's name.
        const QString text = quote(name, book.chapter, book.verse, book.last);
        p.setPen(d.ink);
        // The 40 pixels kept free at the bottom hold the reference. The panel runs from y = 268 to
        // 436, so the verse gets 280 to 396 and the reference line below it 402 to 426.
        fitText(p, panel.adjusted(16, 12, -16, -40), QStringLiteral("\u201c%1\u201d").arg(text), serif(21, false, true),
                Qt::AlignCenter, 11);
        p.setFont(serif(15, true));
        p.setPen(d.accent);
        p.drawText(QRectF(panel.left(), panel.bottom() - 34, panel.width(), 24), Qt::AlignCenter,
                   QStringLiteral("%1 %2:%3").arg(name).arg(book.chapter).arg(verseSpan(book.verse, book.last)));
        p.setFont(serif(13, false, true));
        p.setPen(mix(d.ink, d.dark, 0.4));
        p.drawText(QRectF(0, 446, width, 20), Qt::AlignCenter, QStringLiteral("King James Version"));
        // Finishes painting before save() encodes the image.
        p.end();
        save(name, ref(name, book.chapter, verseSpan(book.verse, book.last)), image, "title");
    }
}

} // namespace

#include "maps.inc"
#include "plans.inc"
#include "charts.inc"
#include "outlines.inc"
#include "scenes.inc"

namespace {

// Written directly and not through save(), so the closing card sits in OUT itself, has no
// catalogue or manifest entry and is not counted.
void endCard()
{
    QImage image = page();
    QPainter p(&image);
    antialias(p);
    parchment(p, image.rect(), QColor(0xf3, 0xe8, 0xcc), QColor(0xb9, 0x98, 0x60), 77);
    border(p, image.rect(), QColor(0x5a, 0x3c, 0x18));
    emblem(p, 1, QPointF(width / 2.0, 180), 110, QColor(0x5a, 0x3c, 0x18), QColor(0x8c, 0x5a, 0x22));
    p.setPen(QColor(0x4a, 0x2c, 0x10));
    p.setFont(serif(46, true, true));
    p.drawText(QRectF(0, 250, width, 60), Qt::AlignCenter, QStringLiteral("The End"));
    ornament(p, QPointF(width / 2.0, 320), 110, QColor(0x8c, 0x5a, 0x22));
    p.setFont(serif(18, false, true));
    p.drawText(QRectF(40, 336, width - 80, 60), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("no further pictures\nfor this book"));
    p.end();
    writeJpeg(image, QDir(outFolder).filePath(QStringLiteral("picend.jpg")));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before fonts can be used, so it comes ahead of all drawing.
    QGuiApplication app(argc, argv);
    if (argc != 4)
        fail("usage: makepictures DATA OUT MANIFEST");
    dataFolder = QString::fromLocal8Bit(argv[1]);
    outFolder = QString::fromLocal8Bit(argv[2]);
    const QString manifestPath = QString::fromLocal8Bit(argv[3]);
    // Creates OUT as well as its pics folder when either is missing, which the later writes of
    // picend.jpg and pics2.dat also depend on.
    QDir().mkpath(QDir(outFolder).filePath(QStringLiteral("pics")));

    // Written by kind, not by chapter: the catalogue has no order of its own.
    titleCards();
    maps();
    plans();
    charts();
    outlineCharts();
    scenes();
    endCard();

    // Checked once everything is drawn and before the catalogue and manifest are written. With a
    // fault, the new JPEG files are already in place for inspection, but the run fails and neither
    // list is updated.
    if (!layoutFaults.isEmpty())
        fail(QStringLiteral("labels out of place:\n  ") + layoutFaults.join(QStringLiteral("\n  ")));
    QFile file(QDir(outFolder).filePath(QStringLiteral("pics2.dat")));
    // A short write counts as a failure too, hence the comparison of sizes. The file is opened
    // without text mode, so the CR LF endings built in save() are stored unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(catalogue) != catalogue.size())
        fail("cannot write pics2.dat");
    QFile manifestFile(manifestPath);
    if (!manifestFile.open(QIODevice::WriteOnly) || manifestFile.write(manifest) != manifest.size())
        fail("cannot write " + manifestPath);
    std::printf("%d pictures\n", pictureCount);
    return 0;
}
