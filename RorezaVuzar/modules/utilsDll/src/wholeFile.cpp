#include "utilsDll/wholeFile.h"

#ifdef ZYX_TEST_HOOKS
#include "utilsDll/testHold.h"
#endif

#include <QSaveFile>

namespace ZYX_zox2 {

bool writeAll(QIODevice& device, const QByteArray& bytes, QString* failure)
{
    bool written = true;
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 part = device.write(bytes.constData() + done, bytes.size() - done);
        written = part > 0;
        done += part;
    }
    // A file's commit or close does not look at the flush it makes: a file whose last bytes did not
    // reach the disk would pass for whole. The flush is checked here.
    QFileDevice* file = qobject_cast<QFileDevice*>(&device);
    written = written && (!file || file->flush());
    if (!written && failure)
        *failure = device.errorString();
    return written;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* failure, bool inPlaceWhenNoCopy)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(inPlaceWhenNoCopy);
    if (!file.open(QIODevice::WriteOnly)) {
        if (failure)
            *failure = file.errorString();
        return false;
    }
    bool written = writeAll(file, bytes, failure);
#ifdef ZYX_TEST_HOOKS
    // Held with its complete copy written and not yet named, for a hold file named as the file + ".hold".
    if (written && qEnvironmentVariable("ZOX2_TEST_HOLD_WHOLE_FILE") == path + QStringLiteral(".hold"))
        holdWhileTestFileExists("ZOX2_TEST_HOLD_WHOLE_FILE");
#endif
    written = written && file.commit();
    if (!written && failure && failure->isEmpty())
        *failure = file.errorString();
    // A copy not committed goes with the file object; the file stays as it was.
    return written;
}

} // namespace ZYX_zox2
