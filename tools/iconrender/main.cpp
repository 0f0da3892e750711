// Renders one SVG drawing to a PNG and its double-resolution "@2x" twin, with "currentColor"
// replaced by the given colour:  iconrender IN.svg OUT.png WIDTH HEIGHT [COLOUR]
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

// The drawing is stretched over the whole image, so a width and height in other proportions than
// the drawing's would distort it. Each size is drawn from the vectors anew, which keeps the larger
// twin sharp.
bool render(const QByteArray& svg, const QString& path, int width, int height)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this the undrawn parts would show noise.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 5) {
        err << "usage: iconrender IN.svg OUT.png WIDTH HEIGHT [COLOUR]\n";
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args[1] << "\n";
        return 1;
    }
    QByteArray svg = in.readAll();
    if (args.size() > 5)
        svg.replace("currentColor", args[5].toLatin1());
    const QString out = args[2];
    // Text that is no number gives 0, which the check below refuses before an image is made.
    const int width = args[3].toInt();
    const int height = args[4].toInt();
    QDir().mkpath(QFileInfo(out).absolutePath());
    QString twice = out;
    twice.insert(twice.lastIndexOf('.'), "@2x");
    if (width < 1 || height < 1 || !render(svg, out, width, height) || !render(svg, twice, 2 * width, 2 * height)) {
        err << "cannot render " << args[1] << " to " << out << "\n";
        return 1;
    }
    return 0;
}
