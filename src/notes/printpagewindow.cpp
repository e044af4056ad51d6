#include "printpagewindow.h"
#include "platform/programtitle.h"

#include "platform/panelkit.h"
#include "platform/twips.h"
#include "text/featurecontext.h"

#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using platform::twipsRect;
using platform::twipsToPixels;

PrintPageWindow::PrintPageWindow(const text::FeatureContext &context)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint),
      m_services(context.services)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Print Page"));
    setFixedSize(twipsToPixels(9270), twipsToPixels(6645));
    setColours(this, Qt::black, Qt::white);

    Text1 = new QPlainTextEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(360, 240, 8535, 5775));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75, false));

    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("Print"), twipsRect(3120, 6240, 1335, 255), this);
    Command2 = makeButton(QStringLiteral("Command2"), QStringLiteral("Cancel"), twipsRect(4800, 6240, 1335, 255), this);
    connect(Command1, &QPushButton::clicked, this, &PrintPageWindow::print);
    connect(Command2, &QPushButton::clicked, this, &QWidget::hide);
}

PrintPageWindow::~PrintPageWindow() = default;

void PrintPageWindow::open()
{
    if (!m_loaded) {
        m_loaded = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
        }
    }
    show();
    raise();
    activateWindow();
}

QImage PrintPageWindow::pageImage()
{
    const int taller = twipsToPixels(7000);
    Command1->hide();
    Command2->hide();
    setFixedHeight(twipsToPixels(14000));
    Text1->resize(Text1->width(), Text1->height() + taller);
    const int caret = Text1->cursorWidth();
    Text1->setCursorWidth(0); // the text cursor is no part of the page
    const QImage image = grab().toImage();
    Text1->setCursorWidth(caret);
    Text1->resize(Text1->width(), Text1->height() - taller);
    setFixedHeight(twipsToPixels(7050));
    Command1->show();
    Command2->show();
    return image;
}

void PrintPageWindow::print()
{
    // The user's Cancel in the print dialog is no error; a printer that fails is reported.
    if (m_services.printer->printImage(pageImage()) == platform::PrintResult::Failed)
        m_services.dialogs->message(QStringLiteral("The page could not be printed."), platform::programTitle);
}
