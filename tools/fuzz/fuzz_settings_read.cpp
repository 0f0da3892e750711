// Fuzz target: the settings store's property-list reader, as every reader of Data.plist uses it.
// Whatever it accepts, its writer writes, and what is written reads again and writes the same bytes.

#include "propertyListFormat.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

bool read(const QByteArray& bytes, QSettings::SettingsMap& map)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ZYX_zox2::readPropertyList(buffer, map);
}

QByteArray write(const QSettings::SettingsMap& map)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!ZYX_zox2::writePropertyList(buffer, map))
        __builtin_trap();
    return buffer.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QSettings::SettingsMap map;
    if (!read(QByteArray(reinterpret_cast<const char*>(data), int(size)), map))
        return 0;
    const QByteArray written = write(map);
    QSettings::SettingsMap again;
    if (!read(written, again) || write(again) != written)
        __builtin_trap();
    return 0;
}
