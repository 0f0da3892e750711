// Renders the image view's artwork into a folder with its resource list: cursors and processing frames
// from the SVG sources, shadow pieces and the halo generated from a fixed seed.
//   viewArtwork <svg folder> <output folder>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// A file that cannot be opened ends the program, so callers need no error check; an empty file
// gives an empty string.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// Draws over what the painter already holds without clearing it, which lets cursor() lay one pass
// on another.
void renderSvg(QPainter& painter, const QString& svg, int size)
{
    QSvgRenderer renderer(svg.toUtf8());
    renderer.render(&painter, QRectF(0, 0, size, size));
}

// White strokes with a dark outline: the outline pass is wider and drawn first.
QImage cursor(const QString& svg)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The strokes are put in by replacing the exact text of the group's opening tag, so a source
    // that writes that tag with another attribute or spacing gets neither pass's stroke. The
    // widths are in the drawing's own units: the dark pass shows (3.2 - 1.5) / 2 = 0.85 beyond the
    // white one on each side.
    QString outline = svg;
    outline.replace(QStringLiteral("<g id=\"shape\">"), QStringLiteral("<g id=\"shape\" stroke=\"#262626\" stroke-width=\"3.2\">"));
    renderSvg(painter, outline, 32);
    QString fill = svg;
    fill.replace(QStringLiteral("<g id=\"shape\">"), QStringLiteral("<g id=\"shape\" stroke=\"#ffffff\" stroke-width=\"1.5\">"));
    renderSvg(painter, fill, 32);
    return image;
}

// Takes the drawing by value, so each frame's replacements start from the untouched text.
QImage processingFrame(QString svg, int frame)
{
    svg.replace(QStringLiteral("currentColor"), QStringLiteral("#747474"));
    // The closing quote belongs to the match, so frame 1 finds dot1 and not dot10. The dot must
    // carry no fill or stroke attribute of its own, since XML does not allow an attribute twice on
    // one element.
    const QString id = QStringLiteral("id=\"dot%1\"").arg(frame);
    svg.replace(id, id + QStringLiteral(" fill=\"#e5e5e5\" stroke=\"#e5e5e5\""));
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderSvg(painter, svg, 24);
    return image;
}

// Shadow alpha at distance d (pixels) outside the image edge, with a little seeded dither so that
// 8-bit steps do not band.
const int shadowWidth = 12;
int shadowAlpha(double d, QRandomGenerator& random)
{
    // Returns before drawing a random number, so only pixels nearer than the width use up the
    // sequence.
    if (d >= shadowWidth)
        return 0;
    // The shadow fades with the square of the remaining distance. At d = 6, t is 0.5 and the value
    // 30; at d = 0.5, t is about 0.958 and the value about 110.2, which the dither of -0.5 up to
    // 0.5 turns into 110 or, less often, 111.
    const double t = 1.0 - d / shadowWidth;
    const double value = 120.0 * t * t + random.bounded(1.0) - 0.5;
    return qBound(0, int(std::lround(value)), 255);
}

// A piece of w × h whose pixel (x, y) lies at (dx, dy) from the image edge or corner.
QImage shadowPiece(int w, int h, const std::function<QPointF(int, int)>& distance, QRandomGenerator& random)
{
    // Pixels are visited row by row, and each takes the next random number, so another loop order
    // would give another dither from the same seed.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QPointF d = distance(x, y);
            image.setPixelColor(x, y, QColor(0, 0, 0, shadowAlpha(std::hypot(d.x(), d.y()), random)));
        }
    return image;
}

QImage halo()
{
    QImage image(512, 512, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The radius reaches the middle of each side. The corners lie about 362 pixels from the
    // centre, beyond the gradient's end, and keep its last colour, black. The stop at 0.6 falls
    // about 154 pixels out.
    QRadialGradient gradient(256, 256, 256);
    gradient.setColorAt(0, QColor(150, 150, 150));
    gradient.setColorAt(0.6, QColor(60, 60, 60));
    gradient.setColorAt(1, QColor(0, 0, 0));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Border image of the loupe frame: 1 px top, 3 px sides, 5 px bottom of darkening edge.
QImage loupeShadow()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Where edges meet, the strongest one counts rather than their sum: at x = 0, y = 15
            // the side gives 120 and the bottom 150, so the alpha is 150. The sides step 120, 80,
            // 40 inwards, and the bottom rises from 30 at y = 11 to 150 at y = 15.
            int alpha = 0;
            if (y < 1)
                alpha = 90;
            if (x < 3)
                alpha = qMax(alpha, 40 * (3 - x));
            if (x > 12)
                alpha = qMax(alpha, 40 * (x - 12));
            if (y > 10)
                alpha = qMax(alpha, 30 * (y - 10));
            image.setPixelColor(x, y, QColor(0, 0, 0, qMin(alpha, 160)));
        }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Checked after the application object is made, because Qt takes the options it knows, such as
    // -platform, out of argc and argv.
    if (argc != 3)
        qFatal("usage: viewArtwork <svg folder> <output folder>");
    const QDir source(QString::fromLocal8Bit(argv[1]));
    QDir out(QString::fromLocal8Bit(argv[2]));
    // QImage::save() does not make folders, so they have to exist before the first picture is
    // written.
    out.mkpath(QStringLiteral("icons/cursors"));
    out.mkpath(QStringLiteral("icons/processing"));
    out.mkpath(QStringLiteral("icons/previewShadow"));
    out.mkpath(QStringLiteral("icons/loupeShadow"));
    QStringList files;
    // Notes a name only after its picture is written, and a failed write ends the program, so the
    // resource list names only files this run wrote. Names are relative to the output folder.
    auto save = [&](const QImage& image, const QString& name) {
        if (!image.save(out.filePath(name)))
            qFatal("cannot write %s", qPrintable(name));
        files << name;
    };

    // Each name serves for the source and for the picture, so its spelling must match the SVG
    // file's.
    for (const char* name : {"hand", "draging", "zoom-in", "zoom-out"})
        save(cursor(readText(source.filePath(QString::fromLatin1(name) + QStringLiteral(".svg")))),
             QStringLiteral("icons/cursors/%1.png").arg(name));
    const QString dots = readText(source.filePath(QStringLiteral("processing.svg")));
    for (int frame = 1; frame <= 3; ++frame)
        save(processingFrame(dots, frame), QStringLiteral("icons/processing/processing%1.png").arg(frame));

    // One generator runs through all eight shadow pieces in turn. Reordering them, or changing the
    // shadow's width, changes the dither of the pieces that follow, though the seed stays the
    // same.
    QRandomGenerator random(20261212);
    const int s = shadowWidth;
    const QString shadow = QStringLiteral("icons/previewShadow/preview-shadow-%1.png");
    // Distances measured from the image's edge; corners from the image's corner point.
    save(shadowPiece(s, s, [s](int x, int y) { return QPointF(s - x - 0.5, s - y - 0.5); }, random), shadow.arg("left-top"));
    // A side fades along one axis only, so one row or column of pixels is enough. The half
    // measures from the pixel's centre: with s = 12, the pixel at x = 11 is 0.5 from the image and
    // the one at x = 0 is 11.5.
    save(shadowPiece(s, 1, [s](int x, int) { return QPointF(s - x - 0.5, 0); }, random), shadow.arg("left"));
    save(shadowPiece(s, s, [s](int x, int y) { return QPointF(s - x - 0.5, y + 0.5); }, random), shadow.arg("left-bottom"));
    save(shadowPiece(1, s, [](int, int y) { return QPointF(0, y + 0.5); }, random), shadow.arg("bottom"));
    save(shadowPiece(s, s, [](int x, int y) { return QPointF(x + 0.5, y + 0.5); }, random), shadow.arg("right-bottom"));
    save(shadowPiece(s, 1, [](int x, int) { return QPointF(x + 0.5, 0); }, random), shadow.arg("right"));
    save(shadowPiece(s, s, [s](int x, int y) { return QPointF(x + 0.5, s - y - 0.5); }, random), shadow.arg("right-top"));
    save(shadowPiece(1, s, [s](int, int y) { return QPointF(0, s - y - 0.5); }, random), shadow.arg("top"));
    save(halo(), QStringLiteral("icons/halo.png"));
    save(loupeShadow(), QStringLiteral("icons/loupeShadow/shadow.png"));

    // Written last and beside the icons folder, since paths in a resource list are read relative
    // to the list itself. With the prefix "/", a picture is reached as :/icons/halo.png.
    QFile qrc(out.filePath(QStringLiteral("viewArtwork.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the resource list");
    // Declared after the file, so it is destroyed first and flushes its text while the file is
    // still open.
    QTextStream stream(&qrc);
    stream << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString& file : files)
        stream << "    <file>" << file << "</file>\n";
    stream << "  </qresource>\n</RCC>\n";
    return 0;
}
