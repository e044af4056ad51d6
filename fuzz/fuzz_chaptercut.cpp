// The chapter cut against a plain model of the chapter load: a book file read line by line with
// a line in hand, where reading past the end is a failure that closes the file and goes on with
// writing the line in hand. Chapters 0, negative, the largest int and beyond the last included.
#include "fuzzsupport.h"
#include "platform/textfile.h"
#include "text/bookfile.h"

#include <QStringList>

#include <climits>
#include <cstring>
#include <set>

namespace {

struct EndOfFile
{
};

class BookReader
{
public:
    explicit BookReader(const QStringList &lines) : m_lines(lines) {}
    bool atEnd() const { return m_next >= m_lines.size(); }
    QString readLine()
    {
        if (atEnd())
            throw EndOfFile{};
        return m_lines.at(m_next++);
    }

private:
    const QStringList &m_lines;
    qsizetype m_next = 0;
};

QStringList modelLoad(const QStringList &lines, int wanted)
{
    QStringList scratch;
    QString inHand;
    int counter = 0;
    bool found = false;
    BookReader book(lines);
    try {
        while (!found && !book.atEnd()) {
            inHand = book.readLine();
            if (inHand.left(4) == QLatin1String("Chap")) {
                counter += 1;
                inHand = book.readLine();
                if (counter == wanted) {
                    while (!book.atEnd() && inHand.left(4) != QLatin1String("Chap")) {
                        scratch.append(inHand);
                        inHand = book.readLine();
                    }
                    found = true;
                }
            }
        }
    } catch (const EndOfFile &) {
        // Close-and-continue: the book file is closed and the load writes the line in hand.
    }
    scratch.append(inHand);
    return scratch;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = platform::splitLines(platform::decodeText(bytes));
    int markers = 0;
    for (const QString &line : lines)
        markers += text::isChapterMarker(line) ? 1 : 0;
    std::set<int> chapters{0, -1, INT_MIN, INT_MAX, INT_MAX - 1, markers, markers + 1, markers + 2};
    for (int chapter = 1; chapter <= std::min(markers, 64); ++chapter)
        chapters.insert(chapter);
    if (size >= sizeof(int)) {
        int chosen = 0;
        std::memcpy(&chosen, data, sizeof chosen);
        chapters.insert(chosen);
    }
    for (const int chapter : chapters) {
        const QStringList shown = text::cutChapter(lines, chapter);
        fuzz::check(shown == modelLoad(lines, chapter), "the cut matches the chapter load");
        fuzz::check(!shown.isEmpty() && shown.size() <= std::max<qsizetype>(1, lines.size()), "one line at least, none made up");
    }
    return 0;
}
