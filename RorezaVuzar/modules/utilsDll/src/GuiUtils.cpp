/*
 * Draws and compares pictures for the user interface: frames and shadows around a rectangle,
 * placeholder thumbnails, a grainy backdrop, and a measure of how far two images differ. The
 * drawing functions paint with the caller's painter or open one on the caller's device, while the
 * thumbnail functions return a new pixmap built by one common helper. Icons come from the
 * program's resources, and those held in function statics are loaded on first use and then kept,
 * so the first call needs a running GUI application.
 */
#include "utilsDll/GuiUtils.h"

#include "utilsDll/logger.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QThread>
#include <QTransform>
#include <QWidget>

#include <cstdlib>

namespace ZYX_zox2 {

const QString THUMBNAIL_BACKGROUND_COLOR = QStringLiteral("#7c7c7c");

// Averages the absolute difference of red, green and blue over all pixels, as a percentage from 0
// to 100; alpha is not counted. For two pixels that differ only by 255 in one red channel, the sum
// is 1 and the result 1 * 100 / (3 * 2), about 16.7. For a null image or unequal sizes the
// function returns early and leaves *difference untouched.
int compareImages(const QImage& a, const QImage& b, double* difference, double tolerance)
{
    if (a.isNull() || b.isNull())
        return eImageIsNull;
    if (a.size() != b.size())
        return eSizesDiffer;
    // Every pixel is read as one 32-bit word, so other layouts are brought to 32 bits first.
    const auto as32 = [](const QImage& image) {
        return image.depth() == 32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage left = as32(a);
    const QImage right = as32(b);
    double sum = 0.0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            sum += std::abs(qRed(p[x]) - qRed(q[x])) / 255.0;
            sum += std::abs(qGreen(p[x]) - qGreen(q[x])) / 255.0;
            sum += std::abs(qBlue(p[x]) - qBlue(q[x])) / 255.0;
        }
    }
    const double result = sum * 100.0 / (3.0 * left.width() * left.height());
    if (difference)
        *difference = result;
    // The comparison is strict: a difference equal to the tolerance counts as above it, so with a
    // tolerance of 0 even identical images are not below.
    return result < tolerance ? eBelowTolerance : eAtOrAboveTolerance;
}

// Draws a frame from one small pixmap of 2k + 1 pixels a side: four k by k corners copied as they
// are, and a middle row and column one pixel thick, stretched along the edges. The frame's outer
// edge lies m pixels outside rect. With left 10, width 100, m = 2 and k = 5, L is 8 and R is 111;
// the top edge fills columns 13 to 106 and the right corner 107 to 111. W and H must be at least
// 2k, or the edges get a negative length.
void drawRoundedImageBorder(QPainter* painter, const QRect& rect, const QPixmap& border, int k, int m)
{
    const int L = rect.left() - m;
    const int T = rect.top() - m;
    const int R = rect.right() + m;
    const int B = rect.bottom() + m;
    const int W = R - L + 1;
    const int H = B - T + 1;
    painter->drawPixmap(QPoint(L, T), border, QRect(0, 0, k, k));
    painter->drawPixmap(QRect(L + k, T, W - 2 * k, k), border, QRect(k, 0, 1, k));
    painter->drawPixmap(QPoint(R - k + 1, T), border, QRect(k + 1, 0, k, k));
    painter->drawPixmap(QRect(L, T + k, k, H - 2 * k), border, QRect(0, k, k, 1));
    painter->drawPixmap(QRect(R - k + 1, T + k, k, H - 2 * k), border, QRect(k + 1, k, k, 1));
    painter->drawPixmap(QPoint(L, B - k + 1), border, QRect(0, k + 1, k, k));
    painter->drawPixmap(QRect(L + k, B - k + 1, W - 2 * k, k), border, QRect(k, k + 1, 1, k));
    painter->drawPixmap(QPoint(R - k + 1, B - k + 1), border, QRect(k + 1, k + 1, k, k));
}

// The pieces run from the top left corner down and round: left-top, left, left-bottom, bottom,
// right-bottom, right, right-top, top. They are all laid outside rect, each at its own thickness,
// with the sides stretched to the rectangle's length. QRect's right() and bottom() are the last
// pixels inside, hence the + 1.
void drawShadowRect(QPainter* painter, const QRect& rect, const QList<QPixmap>& pieces)
{
    if (pieces.size() < 8) {
        ZYX_ASSERT_X(false);
        return;
    }
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    const int w = rect.width();
    const int h = rect.height();
    painter->drawPixmap(l - pieces[0].width(), t - pieces[0].height(), pieces[0]);
    painter->drawPixmap(QRect(l - pieces[1].width(), t, pieces[1].width(), h), pieces[1]);
    painter->drawPixmap(l - pieces[2].width(), b + 1, pieces[2]);
    painter->drawPixmap(QRect(l, b + 1, w, pieces[3].height()), pieces[3]);
    painter->drawPixmap(r + 1, b + 1, pieces[4]);
    painter->drawPixmap(QRect(r + 1, t, pieces[5].width(), h), pieces[5]);
    painter->drawPixmap(QRect(r + 1, t - pieces[6].height(), pieces[6].width(), pieces[6].height()), pieces[6]);
    painter->drawPixmap(QRect(l, t - pieces[7].height(), w, pieces[7].height()), pieces[7]);
}

void setWidgetFullTransparency(QWidget* widget)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    const QBrush clear(Qt::transparent, Qt::SolidPattern);
    // Only background and bevel roles are cleared; the text roles keep their brushes, so the
    // widget's text stays visible.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::Light,
                                           QPalette::Midlight, QPalette::Dark, QPalette::Mid, QPalette::Shadow})
        palette.setBrush(QPalette::All, role, clear);
    widget->setPalette(palette);
}

} // namespace ZYX_zox2

// Draws the preview's shadow at fixed thicknesses: 3 pixels at the sides and 5 below, with nothing
// above rect. For columns 10 to 109 the side strips take 7 to 9 and 110 to 112. The top strip
// covers the first row inside rect, so content painted afterwards hides it.
void drawShadowRect(QPainter* painter, const QRect& rect)
{
    static const QList<QPixmap> pieces = [] {
        QList<QPixmap> list;
        // The order fixes the indexes used below.
        for (const char* name : {"left-top", "left", "left-bottom", "bottom", "right-bottom", "right", "right-top", "top"})
            list.append(QPixmap(QStringLiteral(":/icons/previewShadow/preview-shadow-%1.png").arg(QLatin1String(name))));
        return list;
    }();
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    const int w = rect.width();
    const int h = rect.height();
    painter->drawPixmap(l - 3, t, pieces[0]);
    painter->drawPixmap(QRect(l - 3, t, 3, h), pieces[1]);
    painter->drawPixmap(l - 3, b + 1, pieces[2]);
    painter->drawPixmap(QRect(l, b + 1, w, 5), pieces[3]);
    painter->drawPixmap(r + 1, b + 1, pieces[4]);
    painter->drawPixmap(QRect(r + 1, t, 3, h), pieces[5]);
    painter->drawPixmap(QRect(r + 1, t, 3, 1), pieces[6]);
    painter->drawPixmap(QRect(l, t, w, 1), pieces[7]);
}

namespace {

// False as well when no application object exists, since pixmaps need one.
bool onGuiThread()
{
    return QCoreApplication::instance() && QCoreApplication::instance()->thread() == QThread::currentThread();
}

QPixmap generateThumbnail(const QPixmap& pattern, const QSize& size, double angle)
{
    ZYX_ASSERT(onGuiThread());
    QPixmap turned = pattern;
    if (angle != 0.0 && !pattern.isNull())
        turned = pattern.transformed(QTransform().rotate(angle, Qt::ZAxis), Qt::FastTransformation);
    ZYX_ASSERT(onGuiThread());
    QPixmap result(size);
    // A new pixmap's contents are undefined until it is filled.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    const QRect all = result.rect();
    painter.fillRect(all, QColor(ZYX_zox2::THUMBNAIL_BACKGROUND_COLOR));
    painter.fillRect(all, QBrush(QPixmap(QStringLiteral(":/icons/background_grain.png"))));
    // Centres by the turned size, since a quarter turn swaps width and height. A 20 pixel wide
    // pattern in a width of 100 starts at 99 / 2 - 10 = 39; a larger one starts at a negative
    // offset and is clipped.
    painter.drawPixmap((all.left() + all.right()) / 2 - turned.width() / 2,
                       (all.top() + all.bottom()) / 2 - turned.height() / 2, turned);
    // Painting must be over before the pixmap is handed to the caller.
    painter.end();
    return result;
}

} // namespace

QPixmap generateAddPresetThumbnail(const QSize& size)
{
    ZYX_ASSERT(onGuiThread());
    static const QPixmap pattern(QStringLiteral(":/icons/side_bars/ic-filmstrip-add-custon-preset.png"));
    return generateThumbnail(pattern, size, 0.0);
}

QPixmap generateNoImageThumbnail(const QSize& size, double angle)
{
    ZYX_ASSERT(onGuiThread());
    static const QPixmap pattern(QStringLiteral(":/icons/side_bars/ic-filmstrip-no-image.png"));
    return generateThumbnail(pattern, size, angle);
}

void drawHalo(QPaintDevice* device, const QRect& rect, int grey)
{
    QPainter painter(device);
    QPixmap black(rect.size());
    black.fill(Qt::black);
    painter.drawPixmap(0, 0, black);
    static const QImage grainBackgroundImage(QStringLiteral(":/icons/background_grain.png"));
    // Without a pen drawRect fills exactly rect, with no outline around it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(grainBackgroundImage));
    painter.drawRect(rect);
    // An alpha of 150 out of 255 lets the grain show through: grey 68 over a grain value of 100
    // gives 40 + 41 = 81. The grey must be from 0 to 255 for the colour to be valid.
    painter.setBrush(QColor(grey, grey, grey, 150));
    painter.drawRect(rect);
}
