// Renders the program's artwork at build time, so the repository holds drawings, not bitmaps.
//   zyxartwork svg IN.svg WIDTH HEIGHT COLOUR OUT.png    the drawing, "currentColor" painted in COLOUR
//   zyxartwork grain SIZE SEED OUT.png                   a tileable neutral grain texture
//   zyxartwork shadow-piece WIDTH HEIGHT SIDE DEPTH ALPHA OUT.png
//        one piece of a soft drop shadow: SIDE is where the piece lies around the shadowed rectangle
//        (left, right, top, bottom, left-top, ...), DEPTH the shadow's width in pixels, ALPHA its
//        darkest opacity next to the rectangle.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtMath>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: zyxartwork svg IN W H COLOUR OUT | grain SIZE SEED OUT | shadow-piece W H SIDE DEPTH ALPHA OUT\n",
               stderr);
    return 2;
}

bool save(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "zyxartwork: cannot write %s\n", qPrintable(path));
    return false;
}

// Qt's SVG reader takes a percentage among a gradient's coordinates for the bare number ("50%" as fifty
// bounding boxes), which paints something else without a word (a halo all black): the drawings give every
// value as a number or a fraction, and one holding a percentage is refused, named with its place.
bool holdsNoPercentage(const QByteArray& svg, const QString& in)
{
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.value().trimmed().endsWith(QLatin1Char('%'))) {
                std::fprintf(stderr, "zyxartwork: %s:%lld: <%s %s=\"%s\">: give the value as a number or a fraction, "
                                     "since a percentage is read as a plain number\n",
                             qPrintable(in), xml.lineNumber(), qPrintable(xml.name().toString()),
                             qPrintable(attribute.qualifiedName().toString()), qPrintable(attribute.value().toString()));
                return false;
            }
        }
    }
    return true;
}

int renderSvg(const QString& in, const QString& out, int width, int height, const QString& colour)
{
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zyxartwork: cannot read %s\n", qPrintable(in));
        return 1;
    }
    QByteArray svg = file.readAll();
    if (!holdsNoPercentage(svg, in))
        return 1;
    svg.replace("currentColor", colour.toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zyxartwork: not a drawing: %s\n", qPrintable(in));
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return save(image, out) ? 0 : 1;
}

// Grey noise around mid-grey with a little blur, wrapped at the edges so the tile repeats seamlessly.
int grain(const QString& out, int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<int> noise(size * size);
    for (int& v : noise)
        v = 128 + int(random.bounded(49)) - 24;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += noise[((y + dy + size) % size) * size + (x + dx + size) % size] * (dx == 0 && dy == 0 ? 4 : 1);
            const int grey = sum / 12;
            // Light grain: the texture is laid over a ground colour, so it stays mostly transparent.
            image.setPixel(x, y, qRgba(grey, grey, grey, 28));
        }
    }
    return save(image, out) ? 0 : 1;
}

// Opacity of a shadow at a distance d (pixels from the rectangle's edge): a smooth fall-off.
double falloff(double d, int depth)
{
    if (d >= depth)
        return 0.0;
    const double t = 1.0 - d / depth;
    return t * t;
}

int shadow(const QString& out, int width, int height, const QString& side, int depth, int alpha)
{
    QImage image(width, height, QImage::Format_ARGB32);
    const bool left = side.contains(QLatin1String("left"));
    const bool right = side.contains(QLatin1String("right"));
    const bool top = side.contains(QLatin1String("top"));
    const bool bottom = side.contains(QLatin1String("bottom"));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance from the shadowed rectangle, measured from the piece's inner edge.
            const double dx = left ? width - 1 - x : right ? x : 0.0;
            const double dy = top ? height - 1 - y : bottom ? y : 0.0;
            const double d = std::sqrt(dx * dx + dy * dy);
            image.setPixel(x, y, qRgba(0, 0, 0, qRound(alpha * falloff(d + 0.5, depth))));
        }
    }
    return save(image, out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // No application object: the drawings hold no text, and painting on images needs no platform.
    QStringList a;
    for (int i = 0; i < argc; ++i)
        a << QString::fromLocal8Bit(argv[i]);
    if (a.size() == 7 && a[1] == QLatin1String("svg"))
        return renderSvg(a[2], a[6], a[3].toInt(), a[4].toInt(), a[5]);
    if (a.size() == 5 && a[1] == QLatin1String("grain"))
        return grain(a[4], a[2].toInt(), a[3].toUInt());
    if (a.size() == 8 && a[1] == QLatin1String("shadow-piece"))
        return shadow(a[7], a[2].toInt(), a[3].toInt(), a[4], a[5].toInt(), a[6].toInt());
    return usage();
}
