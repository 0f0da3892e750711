#pragma once
// Image sizes as the short texts of the size labels ("3000 × 2000 px", the numbers in the language's
// own form), in the unit the setting "imageSizeUnits" chooses: 0 pixels, 1 inches, 2 centimetres, 3 millimetres.

#include <QSize>
#include <QString>

namespace ZYX_zox2 {

// Physical units go through the dots per inch of the primary screen.
QString sizeToString(const QSize& size);
// The same with the dots per inch given; for callers that know their output's resolution.
QString sizeToString(const QSize& size, int unit, double dpiX, double dpiY);

} // namespace ZYX_zox2
