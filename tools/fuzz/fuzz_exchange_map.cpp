// Fuzz target: the strict reader of the image-editor exchange record's map file. Whatever it
// accepts, Qt's own reader reads to the same map, and it writes back and reads again unchanged.

#include "utilsDll/exchangeMapReader.h"

#include <QDataStream>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray write(const QMap<QString, QVariant>& map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << map;
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    QMap<QString, QVariant> map;
    if (!ZYX_zox2::readExchangeMap(bytes, map)) {
        if (!map.isEmpty())
            __builtin_trap();
        return 0;
    }
    // Accepted input holds only plain values, so Qt's generic reader is safe on it here.
    QMap<QString, QVariant> qtMap;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> qtMap;
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || qtMap != map)
        __builtin_trap();
    QMap<QString, QVariant> again;
    if (!ZYX_zox2::readExchangeMap(write(map), again) || again != map)
        __builtin_trap();
    return 0;
}
