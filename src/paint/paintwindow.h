#pragma once

#include "palette.h"
#include "pictures/catalogue.h"
#include "text/featurecontext.h"

#include <QWidget>
#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace paint {

class ColourCircle;
class CircleLabel;
class PaintCanvas;
class PictureControl;

// The Paint window `Form4` ("paint"): a window of its own, never a child of the main window
// (it repeats the main window's control names). The canvas with its brushes, zoom, scroll
// arrows and snapshot strip; the palette with its colour bars and palette file; Save Picture.
// It meets the picture viewer by value: it is handed the picture to paint over, and hands back
// the picture it saved.
class PaintWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PaintWindow(const text::FeatureContext &context, QWidget *parent = nullptr);
    ~PaintWindow() override;

    // Shows the window and opens the picture's file for painting (the viewer's Paint button).
    // Save Picture proposes the picture's title as the name and gives a new record the
    // picture's reference and credit. A file that cannot be loaded gives an empty canvas, with
    // nothing to save.
    void loadpic(const pictures::PictureSelection &picture);

Q_SIGNALS:
    // Save Picture wrote `saved.file` into the catalogue under the name `saved.title`.
    void pictureSaved(const pictures::PictureSelection &saved);

private:
    void createCanvasArea();
    void createBrushes();
    void createSnapshots();
    void createPalette();
    void createColourBars();
    void createPenBoxes();
    void centreOnScreen();

    // Canvas
    void applyPen();
    void chooseBrush(int index);
    void zoom(int index);
    void scroll(int index);
    void restore(int index);
    void newPicture();
    void pushSnapshot();
    void showSnapshots();
    bool loadPointer(int brush);

    // Colours
    void showPalette(const Palette &palette);
    // The palette as the boxes show it: each caption and circle colour.
    Palette shownPalette() const;
    void setCurrentColour(qint64 paint, QColor display);
    void clr2Change();
    void paletteBoxPressed(int index, Qt::MouseButton button);
    void mixColour();
    void savePallette();
    void savePicture();

    text::FeatureContext m_context;
    pictures::PictureSelection m_picture; // painted over, or saved last

    QFrame *Frame6 = nullptr;
    PaintCanvas *picbox = nullptr;
    std::array<PictureControl *, 6> picpbs{};
    std::array<QPushButton *, 2> cmdm{};
    QLineEdit *txt5 = nullptr;
    std::array<PictureControl *, 4> imgs{};
    QGroupBox *snapshotFrame = nullptr;
    std::array<PictureControl *, 5> IMGSPB{};
    QPushButton *Command5 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;

    // Pen boxes (hidden)
    QFrame *penFrame = nullptr;
    std::array<QLineEdit *, 5> mde{};
    QLineEdit *Text2 = nullptr;

    // Colours
    QWidget *Picture1 = nullptr;
    std::array<ColourCircle *, paletteSize> clrbox{};
    std::array<CircleLabel *, paletteSize> clrboxs{};
    QFrame *clr1 = nullptr;
    QFrame *clr2 = nullptr;
    QLabel *Label3 = nullptr;
    QGroupBox *Frame3 = nullptr;
    std::array<QScrollBar *, 3> scr1{};
    QLineEdit *Text3 = nullptr;
    QPushButton *Clear = nullptr;

    qint64 m_paintColour = 0xFF0000; // clr1
    QColor m_displayColour;          // clr2
};

} // namespace paint
