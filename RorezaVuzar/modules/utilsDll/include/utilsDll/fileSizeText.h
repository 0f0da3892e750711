#pragma once
// Byte counts as the short texts shown beside transfers ("512B", "2.0KB", "1.4MB" in English).

#include <QString>
#include <QtGlobal>

namespace ZYX_zox2 {

// Number and unit joined as the language joins them (no blank in English); the unit words are
// translated in the context "QObject".
QString fileSizeToString(const qint64& bytes);

} // namespace ZYX_zox2
