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
#include <QTextDocument>
#include <QUrl>

#include <memory>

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
    return ok ? text : QString();
}

QString QtDialogs::saveFileName(const QString &title, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}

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
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

void QtRandom::reseed()
{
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
    if (dialog.exec() != QDialog::Accepted)
        return PrintResult::Cancelled;
    return paint(printer) ? PrintResult::Printed : PrintResult::Failed;
}

} // namespace

PrintResult QtPrinter::printImage(const QImage &image)
{
    return printWithDialog([&image](QPrinter &printer) { return paintImage(printer, image); });
}

PrintResult QtPrinter::printDocument(const QTextDocument &document)
{
    return printWithDialog([&document](QPrinter &printer) { return paintDocument(printer, document); });
}

bool paintImage(QPrinter &printer, const QImage &image)
{
    if (image.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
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
    copy->documentLayout()->setPaintDevice(&printer);
    const QRect page = painter.viewport();
    copy->setPageSize(page.size());
    const int pages = copy->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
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

Services QtServices::services()
{
    return Services{&m_dialogs, &m_beeper, &m_clock, &m_random, &m_browser, &m_printer};
}

} // namespace platform
