/*
 * Decodes a map from big-endian bytes: an entry count, then for each entry a key, a type number, a
 * null flag and the value. readExchangeMap walks the bytes through one Cursor, which checks each
 * length against what is left before it moves. The first failure ends the whole read, and the
 * caller's map is then empty.
 */
#include "utilsDll/exchangeMapReader.h"

#include <QtEndian>

namespace ZYX_zox2 {

namespace {

// The value types of the record as Qt 4.8's stream numbers them.
enum : quint32 {
    kInvalid = 0,
    kBool = 1,
    kInt = 2,
    kLongLong = 4,
    kString = 10,
    kByteArray = 12,
};
// Stands in the length field for a null string or array; a length of 0 is an empty one.
constexpr quint32 kNullLength = 0xFFFFFFFFu;

// Borrows the bytes without copying them, so the array must outlive the cursor and stay unchanged.
class Cursor
{
public:
    explicit Cursor(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_left(quint32(bytes.size()))
    {
    }

    bool atEnd() const { return m_left == 0; }

    template <typename T>
    bool number(T& value)
    {
        // Too few bytes fail without moving the cursor.
        if (m_left < sizeof(T))
            return false;
        value = qFromBigEndian<T>(m_data);
        skip(sizeof(T));
        return true;
    }

    // A QString: a null one, or `length` bytes of big-endian UTF-16 no longer than `limit`.
    bool string(QString& value, quint32 limit)
    {
        quint32 length = 0;
        if (!number(length))
            return false;
        if (length == kNullLength) {
            value = QString();
            return true;
        }
        // Checked before the resize, so a false length cannot claim more memory than the input has
        // bytes. UTF-16 needs an even count: a length of 6 gives three units.
        if (length % 2 != 0 || length > limit || length > m_left)
            return false;
        value.resize(int(length / 2));
        for (int i = 0; i < value.size(); ++i)
            value[i] = QChar(qFromBigEndian<quint16>(m_data + 2 * i));
        skip(length);
        return true;
    }

    bool byteArray(QByteArray& value)
    {
        quint32 length = 0;
        if (!number(length))
            return false;
        if (length == kNullLength) {
            value = QByteArray();
            return true;
        }
        if (length > m_left)
            return false;
        // This constructor copies the bytes, so the value does not depend on the input's lifetime.
        value = QByteArray(reinterpret_cast<const char*>(m_data), int(length));
        skip(length);
        return true;
    }

private:
    // The caller must have checked that count is at most m_left, or the unsigned subtraction would
    // wrap.
    void skip(quint32 count)
    {
        m_data += count;
        m_left -= count;
    }

    const uchar* m_data;
    quint32 m_left;
};

bool readValue(Cursor& cursor, QVariant& value)
{
    quint32 type = 0;
    quint8 isNull = 0;
    // The flag must be 0 or 1 but is not carried into the value: an int marked null is read as a
    // plain int.
    if (!cursor.number(type) || !cursor.number(isNull) || isNull > 1)
        return false;
    switch (type) {
    case kInvalid: {
        // Qt 4.8 writes a null string after an invalid value.
        QString nothing;
        if (!cursor.string(nothing, 0) || !nothing.isNull())
            return false;
        value = QVariant();
        return true;
    }
    case kBool: {
        quint8 flag = 0;
        if (!cursor.number(flag))
            return false;
        value = QVariant(flag != 0);
        return true;
    }
    case kInt: {
        qint32 number = 0;
        if (!cursor.number(number))
            return false;
        value = QVariant(int(number));
        return true;
    }
    case kLongLong: {
        qint64 number = 0;
        if (!cursor.number(number))
            return false;
        value = QVariant(qlonglong(number));
        return true;
    }
    case kString: {
        QString text;
        // The largest length that is not the null mark, which leaves the remaining bytes as the
        // only real bound.
        if (!cursor.string(text, kNullLength - 1))
            return false;
        value = QVariant(text);
        return true;
    }
    case kByteArray: {
        QByteArray bytes;
        if (!cursor.byteArray(bytes))
            return false;
        value = QVariant(bytes);
        return true;
    }
    // The size of an unknown type's value is unknown too, so nothing after it could be located.
    default:
        return false;
    }
}

} // namespace

bool readExchangeMap(const QByteArray& bytes, QMap<QString, QVariant>& map)
{
    map.clear();
    // The size must fit the cursor's 32-bit count.
    if (quint64(bytes.size()) > 0xFFFFFFFEu)
        return false;
    Cursor cursor(bytes);
    quint32 count = 0;
    if (!cursor.number(count) || count > kMaxExchangeMapEntries)
        return false;
    QMap<QString, QVariant> read;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QVariant value;
        // The order follows the record, key before value. A repeated key is refused, not
        // overwritten.
        if (!cursor.string(key, kMaxExchangeKeyBytes) || key.isNull() || read.contains(key)
            || !readValue(cursor, value))
            return false;
        read.insert(key, value);
    }
    // Bytes left after the last entry mean that the count and the content disagree.
    if (!cursor.atEnd())
        return false;
    map.swap(read);
    return true;
}

} // namespace ZYX_zox2
