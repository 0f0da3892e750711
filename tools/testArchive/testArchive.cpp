#include "testArchive.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>

namespace {

// The entry's data, repeated to its size when it asks for that; written in pieces, so that a bomb of
// gigabytes never lies in memory whole.
bool writeData(QuaZipFile& file, const ArchiveEntry& entry)
{
    if (entry.repeatTo < 0)
        return file.write(entry.data) == entry.data.size();
    if (entry.data.isEmpty())
        return entry.repeatTo == 0;
    for (qint64 left = entry.repeatTo; left > 0;) {
        const qint64 piece = std::min<qint64>(left, entry.data.size());
        if (file.write(entry.data.constData(), piece) != piece)
            return false;
        left -= piece;
    }
    return true;
}

} // namespace

bool writeArchive(const QString& path, const QList<ArchiveEntry>& entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    bool written = true;
    for (const ArchiveEntry& entry : entries) {
        QuaZipNewInfo info(entry.name);
        // Unix mode in the high half of the external attributes: a link, a folder or a file.
        const uint type = entry.symbolicLink ? 0120000u : entry.name.endsWith(QLatin1Char('/')) ? 040000u : 0100000u;
        info.externalAttr = (type | (entry.symbolicLink ? 0777u : entry.mode)) << 16;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info))
            return false;
        written = writeData(file, entry) && written;
        file.close();
    }
    zip.close();
    return written && zip.getZipError() == 0;
}
