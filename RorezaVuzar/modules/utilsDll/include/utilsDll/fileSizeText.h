#pragma once
// Byte counts as the short texts shown beside transfers ("512B", "2.0KB", "1.4MB").

#include <QString>
#include <QtGlobal>

namespace ZYX_zox2 {

// No blank between number and unit; the unit words are translated in the context "QObject".
QString fileSizeToString(const qint64& bytes);

} // namespace ZYX_zox2
