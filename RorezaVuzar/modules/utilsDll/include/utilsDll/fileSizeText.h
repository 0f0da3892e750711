#pragma once
// Byte counts as the short texts shown beside transfers and in the file dialogs ("512 B", "2.0 KB",
// "1.4 MB" in English).

#include <QString>
#include <QtGlobal>

namespace ZYX_zox2 {

// Number and unit joined by a no-break space in every language; the unit words are translated in the
// context "QObject".
QString fileSizeToString(const qint64& bytes);

} // namespace ZYX_zox2
