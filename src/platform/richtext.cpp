/*
 * Reads rich text into a QTextDocument, keeping the text, its paragraphs and bold, italic and
 * underline. readRichText() walks the bytes once: braces save and restore the current GroupState,
 * control words change it, and text goes to Writer together with the state in force. Writer
 * gathers text of one format and inserts it when the format changes, a paragraph ends or flush()
 * is called. loadRichTextFile() chooses between this reader and plain text by the file's first
 * bytes.
 */
#include "richtext.h"

#include "textfile.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The settings a group inherits and may change for itself: a copy is pushed at "{" and put back at
// "}".
struct GroupState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Drops all text of the group. Inner groups inherit it, and it ends only when the closing
    // brace restores the outer state.
    bool skip = false;
    int fallbackChars = 1; // \ucN: characters that stand in for each \u
};

// Destinations whose text is not part of the document.
bool isDestination(std::string_view word)
{
    static constexpr std::array<std::string_view, 22> words = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "headerl", "headerr", "footer",
        "footerl", "footerr", "footnote", "object", "listtable", "listoverridetable", "rsidtbl",
        "generator", "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl"};
    for (const auto destination : words) {
        if (word == destination)
            return true;
    }
    return false;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Collects neighbouring pieces of equal format, so that a text read in many small pieces becomes
// one insertion. m_state is the format of m_pending.
class Writer
{
public:
    explicit Writer(QTextDocument &document) : m_cursor(&document) {}

    void text(const QString &text, const GroupState &state)
    {
        if (state.skip || text.isEmpty())
            return;
        // Must come before m_state is replaced, or the waiting text would be inserted with the new
        // format.
        if (!m_pending.isEmpty() && !sameFormat(state))
            flush();
        m_state = state;
        m_pending += text;
    }

    void paragraph(const GroupState &state)
    {
        if (state.skip)
            return;
        // The waiting text belongs to the paragraph being closed, so it goes in before the new
        // block.
        flush();
        m_cursor.insertBlock();
    }

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        QTextCharFormat format;
        format.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(m_state.italic);
        format.setFontUnderline(m_state.underline);
        m_cursor.insertText(m_pending, format);
        m_pending.clear();
    }

private:
    bool sameFormat(const GroupState &state) const
    {
        return state.bold == m_state.bold && state.italic == m_state.italic && state.underline == m_state.underline;
    }

    QTextCursor m_cursor;
    QString m_pending;
    GroupState m_state;
};

} // namespace

bool isRichText(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

void readRichText(const QByteArray &rtf, QTextDocument &document)
{
    document.clear();
    Writer out(document);
    std::vector<GroupState> stack;
    GroupState state;
    int skipFallback = 0; // fallback characters still to drop after a \u
    bool groupStart = false; // just after "{": the next control word may name a destination

    const char *p = rtf.constData();
    const char *const end = p + rtf.size();
    while (p < end) {
        const char c = *p;
        if (c == '{') {
            stack.push_back(state);
            groupStart = true;
            skipFallback = 0;
            ++p;
            continue;
        }
        if (c == '}') {
            // A closing brace without a partner is ignored and the state stays as it is.
            if (!stack.empty()) {
                state = stack.back();
                stack.pop_back();
            }
            groupStart = false;
            skipFallback = 0;
            ++p;
            continue;
        }
        // Bare line ends are not text. groupStart is left alone here, so a destination word may
        // follow its brace on the next line.
        if (c == '\r' || c == '\n') {
            ++p;
            continue;
        }
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (c != '\\') {
            if (skipFallback > 0) {
                // One byte is dropped per round; once the count is used up, the rest is taken as a
                // run.
                --skipFallback;
            } else {
                const char *run = p;
                while (p < end && *p != '\\' && *p != '{' && *p != '}' && *p != '\r' && *p != '\n')
                    ++p;
                out.text(decodeWindows1252(QByteArray(run, p - run)), state);
                continue;
            }
            ++p;
            continue;
        }
        // A control word or symbol.
        ++p;
        if (p >= end)
            break;
        if (!isLetter(*p)) {
            const char symbol = *p++;
            if (symbol == '\'') {
                const int high = p < end ? hexValue(*p) : -1;
                const int low = p + 1 < end ? hexValue(p[1]) : -1;
                // Without two hex digits only the \' is consumed, and what follows is read as
                // usual.
                if (high < 0 || low < 0)
                    continue;
                p += 2;
                if (skipFallback > 0) {
                    --skipFallback;
                    continue;
                }
                // For \'e9 this is 14 * 16 + 9 = 233, the "é" of Windows-1252.
                out.text(decodeWindows1252(QByteArray(1, static_cast<char>(high * 16 + low))), state);
            } else if (symbol == '*') {
                // Right after the brace, \* marks a destination a reader may ignore, so the whole
                // group is skipped.
                if (atGroupStart)
                    state.skip = true;
            } else if (symbol == '~') {
                out.text(QString(QChar(0x00A0)), state);
            } else if (symbol == '_') {
                out.text(QString(QChar(0x2011)), state);
            } else if (symbol == '\\' || symbol == '{' || symbol == '}') {
                if (skipFallback > 0)
                    --skipFallback;
                else
                    out.text(QString(QChar::fromLatin1(symbol)), state);
            } else if (symbol == '\r' || symbol == '\n') {
                out.paragraph(state);
            }
            continue;
        }
        const char *wordStart = p;
        while (p < end && isLetter(*p) && p - wordStart < 32)
            ++p;
        const std::string_view word(wordStart, static_cast<size_t>(p - wordStart));
        while (p < end && isLetter(*p)) // an overlong word is cut and its rest ignored
            ++p;
        bool hasParameter = false;
        bool negative = false;
        long long parameter = 0;
        // A minus belongs to the word only when a digit follows; otherwise it stays as text.
        if (p < end && *p == '-' && p + 1 < end && isDigit(p[1])) {
            negative = true;
            ++p;
        }
        while (p < end && isDigit(*p)) {
            hasParameter = true;
            // Growth stops here, so a long row of digits cannot overflow, yet all of them are
            // consumed.
            if (parameter < 1000000000)
                parameter = parameter * 10 + (*p - '0');
            ++p;
        }
        if (negative)
            parameter = -parameter;
        // One space after a word only ends it; a second one is text.
        if (p < end && *p == ' ')
            ++p;

        if (atGroupStart && isDestination(word)) {
            state.skip = true;
            continue;
        }
        // A switch without a number is on: \b and \b1 turn bold on, \b0 turns it off.
        const bool on = !hasParameter || parameter != 0;
        if (word == "bin") {
            // Raw bytes follow; they may hold braces and backslashes of no meaning.
            const long long skip = hasParameter ? std::max<long long>(parameter, 0) : 0;
            // The length is cut to what is left, so p does not run past the end.
            p += std::min<long long>(skip, end - p);
            continue;
        }
        // A word that matches no branch is passed over, and the text after it is still read.
        if (word == "par" || word == "line") {
            out.paragraph(state);
        } else if (word == "tab") {
            out.text(QStringLiteral("\t"), state);
        } else if (word == "b") {
            state.bold = on;
        } else if (word == "i") {
            state.italic = on;
        } else if (word == "ul") {
            state.underline = on;
        } else if (word == "ulnone") {
            state.underline = false;
        } else if (word == "plain") {
            state.bold = state.italic = state.underline = false;
        } else if (word == "uc" && hasParameter) {
            state.fallbackChars = static_cast<int>(std::clamp<long long>(parameter, 0, 16));
        } else if (word == "u" && hasParameter) {
            long long code = parameter;
            if (code < 0)
                code += 65536;
            if (code > 0 && code < 65536) {
                const char16_t unit = static_cast<char16_t>(code);
                out.text(QString(QChar(unit)), state);
            }
            skipFallback = state.fallbackChars;
        }
    }
    // Text after the last paragraph mark is still waiting here and would be lost.
    out.flush();
}

bool loadRichTextFile(const QString &path, QTextDocument &document)
{
    const auto bytes = readBytes(path, nullptr, maxRichTextFileBytes);
    // Returns before the document is touched, so a failed read keeps its old content.
    if (!bytes)
        return false;
    if (isRichText(*bytes))
        readRichText(*bytes, document);
    else
        document.setPlainText(decodeText(*bytes));
    return true;
}

} // namespace platform
