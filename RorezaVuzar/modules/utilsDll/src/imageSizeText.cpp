#include "utilsDll/imageSizeText.h"

#include "utilsDll/logger.h"
#include "utilsDll/settings.h"
#include "utilsDll/shownNumbers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace ZYX_zox2 {

QString sizeToString(const QSize& size)
{
    const int unit = getSettingsValue(QStringLiteral("imageSizeUnits"), 0).toInt();
    double dpiX = 72;
    double dpiY = 72;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A screen that reports no physical size gives no usable physical resolution.
        if (screen->physicalDotsPerInchX() > 1 && screen->physicalDotsPerInchY() > 1) {
            dpiX = screen->physicalDotsPerInchX();
            dpiY = screen->physicalDotsPerInchY();
        }
    }
    return sizeToString(size, unit, dpiX, dpiY);
}

QString sizeToString(const QSize& size, int unit, double dpiX, double dpiY)
{
    double w = size.width();
    double h = size.height();
    int decimals = 0;
    QString word;
    switch (unit) {
    case 0:
        word = QCoreApplication::translate("QObject", "px");
        break;
    case 1:
        w /= dpiX;
        h /= dpiY;
        decimals = 2;
        word = QCoreApplication::translate("QObject", "in");
        break;
    case 2:
        w = w * 2.54 / dpiX;
        h = h * 2.54 / dpiY;
        decimals = 1;
        word = QCoreApplication::translate("QObject", "cm");
        break;
    case 3:
        w = w * 25.4 / dpiX;
        h = h * 25.4 / dpiY;
        word = QCoreApplication::translate("QObject", "mm");
        break;
    default:
        // Pixels, with no unit word.
        ZYX_ASSERT(false);
        break;
    }
    // Shown only: the numbers follow the language, and the dimensions are joined by a multiplication sign.
    return shownNumber(w, 'f', decimals) + QStringLiteral(" \u00d7 ") + shownNumber(h, 'f', decimals)
        + QLatin1Char(' ') + word;
}

} // namespace ZYX_zox2
