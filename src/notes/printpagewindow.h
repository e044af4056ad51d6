#pragma once

#include "platform/services.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace text {
struct FeatureContext;
}

// The Print Page window: a page of text the user types or pastes, printed as the image of the
// window. A separate window of its own; the main window owns it. The page lives only in the
// window: nothing is read from or written to a file.
class PrintPageWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PrintPageWindow(const text::FeatureContext &context);
    ~PrintPageWindow() override;

    // Shows the window, centred on the screen the first time.
    void open();

    // The image that is printed: the window's inside, the page 7000 twips taller and the
    // buttons hidden; the window is restored afterwards (7050 twips high).
    QImage pageImage();

private:
    void print();

    platform::Services m_services;
    bool m_loaded = false;

    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
