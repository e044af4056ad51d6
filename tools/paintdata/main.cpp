// Writes the Paint window's data files into a data folder:
//   newpic.jpg          the blank picture of "New": pure white, 561 x 561
//   bbl1.ico .. bbl5.ico the brush pointers: 32 x 32 rings as wide as brushes 5, 10, 15, 20, 25
//   colors.dat          the shipped palette: 24 boxes whose paint colour is the 24-bit NOT of
//                       the colour shown, so that the pen (pixel AND NOT paint colour) leaves
//                       on white exactly the colour the box shows
// Usage: paintdata DATA_FOLDER
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cstdio>

namespace {

bool writeImage(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "paintdata: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

QImage blankPicture()
{
    QImage image(561, 561, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A ring as wide as the brush, dark with a light edge on both sides so it shows on any picture,
// and a small cross at its centre (the hot spot) for the two smallest brushes.
QImage brushPointer(int diameter)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(16.0, 16.0);
    const double radius = diameter / 2.0;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 3.0));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(20, 20, 20), 1.2));
    painter.drawEllipse(centre, radius, radius);
    if (diameter <= 10) {
        painter.setPen(QPen(QColor(20, 20, 20), 1.0));
        painter.drawLine(QPointF(16, 4), QPointF(16, 9));
        painter.drawLine(QPointF(16, 23), QPointF(16, 28));
        painter.drawLine(QPointF(4, 16), QPointF(9, 16));
        painter.drawLine(QPointF(23, 16), QPointF(28, 16));
    }
    return image;
}

// Colour number: red in the low byte, green in the middle, blue in the high byte.
qint64 number(int red, int green, int blue)
{
    return red + 256 * qint64(green) + 65536 * qint64(blue);
}

QByteArray palette()
{
    // Box 0 black; then greys, earth, warm, green, blue and violet tones a painter reaches for.
    // White paints nothing with this pen, so it is not offered.
    static const int colours[24][3] = {
        {0, 0, 0},       {64, 64, 64},    {128, 128, 128}, {192, 192, 192},
        {128, 0, 0},     {220, 20, 30},   {255, 120, 0},   {255, 200, 0},
        {255, 240, 140}, {120, 70, 20},   {190, 130, 70},  {240, 200, 160},
        {0, 90, 30},     {40, 160, 60},   {150, 220, 100}, {0, 130, 130},
        {120, 200, 230}, {30, 110, 220},  {0, 40, 120},    {90, 40, 150},
        {170, 120, 220}, {230, 60, 150},  {255, 170, 200}, {250, 245, 225},
    };
    QByteArray bytes;
    for (const auto &c : colours) {
        const qint64 display = number(c[0], c[1], c[2]);
        const qint64 paint = ~display & 0xFFFFFF;
        bytes += '"' + QByteArray::number(paint) + "\"," + QByteArray::number(display) + "\r\n";
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: paintdata DATA_FOLDER\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    if (!data.exists()) {
        std::fprintf(stderr, "paintdata: no folder %s\n", argv[1]);
        return 1;
    }
    bool ok = writeImage(blankPicture(), data.filePath("newpic.jpg"), "jpg", 100);
    static const int diameters[5] = {5, 10, 15, 20, 25};
    for (int i = 0; i < 5; ++i)
        ok = writeImage(brushPointer(diameters[i]), data.filePath(QStringLiteral("bbl%1.ico").arg(i + 1)), "ico") && ok;
    QSaveFile colours(data.filePath("colors.dat"));
    if (colours.open(QIODevice::WriteOnly)) {
        colours.write(palette());
        ok = colours.commit() && ok;
    } else {
        ok = false;
    }
    return ok ? 0 : 1;
}
