/*
 * Puts the program's desktop services on Qt: dialogs, sound, clock, random numbers, browser,
 * printing and speech. Dialogs are placed over the active window and block until answered. A print
 * call shows the print dialog, then paints a clone of the document laid out for the chosen
 * printer, so the caller's document stays unchanged. Speech creates its engine on first need and
 * reports the end of an utterance through a callback, driven by the engine's state changes.
 * QtServices owns one object of each kind and hands out their addresses.
 */
#include "qtservices.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextToSpeech>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>
#include <utility>

namespace platform {

void QtDialogs::message(const QString &text, const QString &title)
{
    QMessageBox::information(QApplication::activeWindow(), title, text, QMessageBox::Ok);
}

bool QtDialogs::ask(const QString &text, const QString &title)
{
    return QMessageBox::question(QApplication::activeWindow(), title, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

QString QtDialogs::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    // Cancel gives a null string, whatever was typed before it.
    return ok ? text : QString();
}

QString QtDialogs::saveFileName(const QString &title, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}

// Returns the index of the pressed button. The last choice is the only one with the reject role,
// so Escape or closing the box picks it: with three choices that gives 2. It is also the default
// for Enter, so the harmless choice belongs at the end.
int QtDialogs::choose(const QString &text, const QString &title, const QStringList &choices)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QAbstractButton *> buttons;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const bool last = i + 1 == choices.size();
        buttons.append(box.addButton(choices.at(i), last ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.last()));
    box.exec();
    // indexOf() gives -1 when the clicked button is not one of the choices, as with an empty list,
    // where the box supplies its own button.
    return int(buttons.indexOf(box.clickedButton()));
}

void QtBeeper::beep()
{
    QApplication::beep();
}

QDate QtClock::today()
{
    return QDate::currentDate();
}

QtRandom::QtRandom()
{
    reseed();
}

double QtRandom::next()
{
    // The range is half open: 0.0 can come up, 1.0 is the excluded end.
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

void QtRandom::reseed()
{
    // The seed is the time in milliseconds, so two generators seeded within the same millisecond
    // give the same sequence.
    m_engine.seed(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()));
}

bool QtBrowser::open(const QString &address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

QStringList QtPrinter::fontNames()
{
    // Qt prints with the system's font families, so they are the printer's fonts here.
    return QFontDatabase::families();
}

namespace {

// The print dialog, then the painting; Cancel in the dialog is no failure.
template<typename Paint>
PrintResult printWithDialog(Paint paint)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The painting has to wait for the dialog, which writes the chosen printer, paper and
    // orientation into `printer`.
    if (dialog.exec() != QDialog::Accepted)
        return PrintResult::Cancelled;
    return paint(printer) ? PrintResult::Printed : PrintResult::Failed;
}

} // namespace

PrintResult QtPrinter::printImage(const QImage &image)
{
    // Capturing by reference is enough here, because the painting is over before printWithDialog()
    // returns.
    return printWithDialog([&image](QPrinter &printer) { return paintImage(printer, image); });
}

PrintResult QtPrinter::printDocument(const QTextDocument &document)
{
    return printWithDialog([&document](QPrinter &printer) { return paintDocument(printer, document); });
}

PrintResult QtPrinter::printNumberedPages(const QTextDocument &document)
{
    return printWithDialog([&document](QPrinter &printer) { return paintNumberedPages(printer, document); });
}

bool paintImage(QPrinter &printer, const QImage &image)
{
    // Tested before begin(), so a null image does not start a print job.
    if (image.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // The largest size that fits the page with the proportions kept, and small images grow too:
    // 400 x 200 on a page of 1000 x 1500 becomes 1000 x 500, placed at the top left.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), image);
    return painter.end();
}

bool paintDocument(QPrinter &printer, const QTextDocument &document)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Laid out again for the printer's resolution and page, a line never split across pages.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Without the printer as paint device, the text would be measured at another resolution than
    // the one it is painted at.
    copy->documentLayout()->setPaintDevice(&printer);
    const QRect page = painter.viewport();
    // A page size with a height makes the layout break into pages, which pageCount() then counts.
    copy->setPageSize(page.size());
    const int pages = copy->pageCount();
    for (int i = 0; i < pages; ++i) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        // The pages lie below each other in the document. With a page height of 1000, i = 2 shows
        // 2000 to 3000, and the painter moves up by 2000 to bring that strip onto the paper.
        // save() and restore() keep these shifts from adding up.
        const QRectF shown(0, qreal(i) * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

QString pageFooter(int page, int pages)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

namespace {

// Where each page starts on the document laid out as one long page of `height`-high pieces: a
// paragraph that would straddle a page break starts the next page, unless it is taller than a
// page, which then breaks between its lines.
std::vector<qreal> pageStarts(QTextDocument &document, qreal height)
{
    // The first page starts at 0 whatever follows, so an empty document still has one page.
    std::vector<qreal> starts{0};
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        if (box.bottom() <= starts.back() + height)
            continue;
        // With a height of 1000, a paragraph from 600 to 1100 does not fit the first page and
        // starts the second at 600, which then reaches to 1600. Asking for a top below the current
        // start keeps the starts strictly rising, so no page is empty.
        if (box.height() <= height && box.top() > starts.back()) {
            starts.push_back(box.top());
            continue;
        }
        // Taller than a page: line by line.
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            // Line rectangles are relative to their paragraph; the shift turns them into document
            // positions that can be compared with the page starts.
            const QRectF line = lines->lineAt(i).rect().translated(box.topLeft());
            // A tall paragraph begins on the current page and breaks at the first line that would
            // cross its end. A line already at the top of a page stays there, even when it is
            // taller than the page.
            if (line.bottom() > starts.back() + height && line.top() > starts.back())
                starts.push_back(line.top());
        }
    }
    return starts;
}

} // namespace

// Prints with a footer on each page. The clone is laid out as one endless column, pageStarts()
// chooses where to cut it, and each piece is painted into the area above the footer. All cuts are
// known before the first page is painted, because the footer names the total.
bool paintNumberedPages(QPrinter &printer, const QTextDocument &document)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    QFont footerFont = document.defaultFont();
    // Four fifths of the body size but at least 8 points: 12 gives 9.6, while 9 would give 7.2 and
    // becomes 8. A font sized in pixels reports -1 and also ends at 8.
    footerFont.setPointSizeF(std::max(8.0, footerFont.pointSizeF() * 0.8));
    footerFont = QFont(footerFont, &printer);
    // Two lines high with the text at the bottom, which leaves about one line of space under the
    // body.
    const int footerHeight = QFontMetrics(footerFont, &printer).height() * 2;
    const QRect page = painter.viewport();
    const qreal bodyHeight = page.height() - footerHeight;
    // Only the width is set: a page height would make the layout insert its own breaks and upset
    // the positions pageStarts() works with.
    copy->setTextWidth(page.width());
    const std::vector<qreal> starts = pageStarts(*copy, bodyHeight);
    const int pages = int(starts.size());
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        // A page stops where the next one starts, even if room is left. With starts 0 and 600 and
        // a body of 1000, the first page shows 0 to 600; otherwise the paragraph at 600 would
        // appear on both pages.
        const qreal end = i + 1 < pages ? starts[i + 1] : starts[i] + bodyHeight;
        const QRectF shown(0, starts[i], page.width(), std::min(end - starts[i], bodyHeight));
        painter.save();
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        // The layout draws every paragraph that touches its clip, and a PDF keeps clipped text:
        // the paragraphs that end where this page starts, or start where it ends, stay out.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown.adjusted(0, 0.5, 0, -0.5);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
        // Drawn after restore(), so the footer is placed in page coordinates and is not cut off by
        // the body's clip.
        painter.setFont(footerFont);
        painter.drawText(QRectF(0, bodyHeight, page.width(), footerHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         pageFooter(i + 1, pages));
    }
    return painter.end();
}

QString QtFileChooser::saveFileName(const QString &title, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}

QString QtFileChooser::folder(const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start);
}

// Both are defined here because the header only declares QTextToSpeech, and destroying the
// unique_ptr needs the complete type.
QtSpeech::QtSpeech() = default;
QtSpeech::~QtSpeech() = default;

// Returns the one engine, creating it on the first call, or null when none is installed. A failed
// search is remembered in m_noEngine, so it is not repeated.
QTextToSpeech *QtSpeech::engine()
{
    if (!m_engine && !m_noEngine) {
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty()) {
            m_noEngine = true;
            return nullptr;
        }
        const QString chosen = engines.contains(QStringLiteral("flite")) ? QStringLiteral("flite") : engines.first();
        m_engine = std::make_unique<QTextToSpeech>(chosen);
        QObject::connect(m_engine.get(), &QTextToSpeech::stateChanged, m_engine.get(), [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Speaking) {
                m_started = true;
                return;
            }
            const bool failed = state == QTextToSpeech::Error;
            // Ready ends an utterance only after Speaking was seen; a Ready that comes before the
            // speech starts is ignored, as are the other states.
            if (!failed && !(state == QTextToSpeech::Ready && m_started))
                return;
            // The failure stays on record, so unavailable() still reports it after the engine has
            // left the Error state.
            m_failed = m_failed || failed;
            m_started = false;
            // The member is emptied before the call, so a callback runs at most once and may
            // itself call say() with a new callback.
            if (auto finished = std::exchange(m_finished, {}))
                finished(!failed);
        });
    }
    return m_engine.get();
}

QString QtSpeech::unavailable()
{
    QTextToSpeech *speech = engine();
    if (!speech)
        return QStringLiteral("No speech engine is installed (Qt's Flite engine, Debian's qt6-speech-flite-plugin, reads aloud).");
    if (m_failed || speech->state() == QTextToSpeech::Error) {
        if (speech->errorReason() == QTextToSpeech::ErrorReason::Playback)
            return QStringLiteral("There is no sound output to read aloud on.");
        const QString detail = speech->errorString();
        return QStringLiteral("The speech engine could not start") + (detail.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + detail);
    }
    // An empty answer means that speech can be used.
    return QString();
}

QStringList QtSpeech::voices()
{
    QStringList names;
    if (QTextToSpeech *speech = engine()) {
        for (const QVoice &voice : speech->availableVoices())
            names.append(voice.name());
    }
    return names;
}

QString QtSpeech::voice()
{
    QTextToSpeech *speech = engine();
    return speech ? speech->voice().name() : QString();
}

void QtSpeech::setVoice(const QString &name)
{
    if (QTextToSpeech *speech = engine()) {
        // A name that matches no voice leaves the current voice in place.
        for (const QVoice &voice : speech->availableVoices()) {
            if (voice.name() == name)
                speech->setVoice(voice);
        }
    }
}

void QtSpeech::setRate(double rate)
{
    // Qt takes rates from -1.0 to 1.0, with 0.0 as the normal speed.
    if (QTextToSpeech *speech = engine())
        speech->setRate(std::clamp(rate, -1.0, 1.0));
}

void QtSpeech::say(const QString &text, std::function<void(bool spoken)> finished)
{
    QTextToSpeech *speech = engine();
    if (!speech) {
        // Called back from the event loop, as the engine would.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [finished = std::move(finished)] { finished(false); },
                                  Qt::QueuedConnection);
        return;
    }
    // The old callback goes before stop(), whose state change would otherwise report the replaced
    // utterance as spoken. Its caller hears nothing more.
    m_finished = {};
    if (speech->state() == QTextToSpeech::Speaking || speech->state() == QTextToSpeech::Paused)
        speech->stop();
    m_started = false;
    // Set before speech->say(), since the state may change during that call.
    m_finished = std::move(finished);
    speech->say(text);
}

void QtSpeech::pause()
{
    // Uses m_engine and not engine(): with nothing being spoken there is no reason to create an
    // engine.
    if (m_engine)
        m_engine->pause();
}

void QtSpeech::resume()
{
    if (m_engine)
        m_engine->resume();
}

void QtSpeech::stop()
{
    // Cleared first, so an utterance stopped on request does not call back.
    m_finished = {};
    m_started = false;
    if (m_engine)
        m_engine->stop();
}

Services QtServices::services()
{
    // The bundle points at this object's members and must not be used after it is gone.
    return Services{&m_dialogs, &m_beeper, &m_clock, &m_random, &m_browser, &m_printer, &m_files, &m_speech};
}

} // namespace platform
