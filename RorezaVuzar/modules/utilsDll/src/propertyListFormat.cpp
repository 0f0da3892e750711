#include "propertyListFormat.h"

#include "utilsDll/propertyList.h"
#include "utilsDll/wholeFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZYX_zox2 {

namespace {

const QString kVariantPrefix = QStringLiteral("@Variant:");
const QString kInvalidText = QStringLiteral("@Invalid()");
// Nesting deeper than this is refused: no settings value of ours comes near it.
constexpr int kMaxDepth = 64;

// Text that survives an XML round trip unchanged: no characters outside XML 1.0 and no carriage
// return (parsers turn it into a line feed).
bool isXmlSafe(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (u == '\r' || (u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF)
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

QString encodeAsVariant(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << value;
    return kVariantPrefix + QString::fromLatin1(bytes.toBase64());
}

bool decodeString(const QString& text, QVariant& value)
{
    if (!text.startsWith(QLatin1Char('@'))) {
        value = text;
        return true;
    }
    if (text.startsWith(QLatin1String("@@"))) {
        value = text.mid(1);
        return true;
    }
    if (text == kInvalidText) {
        value = QVariant();
        return true;
    }
    if (text.startsWith(kVariantPrefix)) {
        const QByteArray bytes = QByteArray::fromBase64(text.mid(kVariantPrefix.size()).toLatin1());
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_5_15);
        stream >> value;
        return stream.status() == QDataStream::Ok;
    }
    value = text;
    return true;
}

bool parseReal(const QString& text, double& value)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (t == QLatin1String("+infinity") || t == QLatin1String("infinity") || t == QLatin1String("inf")) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == QLatin1String("-infinity") || t == QLatin1String("-inf")) {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

class CPropertyListReader
{
public:
    // Plain strings are taken as they stand; the settings store's strings carry its own markers.
    explicit CPropertyListReader(QIODevice& device, bool plainStrings = false)
        : m_xml(&device)
        , m_plainStrings(plainStrings)
    {
    }

    // Any one value under the plist element.
    bool readAny(QVariant& value, QString* error)
    {
        if (!readToPlistElement()) {
            if (error)
                *error = m_xml.hasError() ? m_xml.errorString() : QStringLiteral("no plist element");
            return false;
        }
        const bool ok = m_xml.readNextStartElement() && readValue(value, 0);
        if (!ok && error)
            *error = m_xml.hasError() ? m_xml.errorString() : QStringLiteral("unreadable value");
        return ok;
    }

    // With leftOut, an entry of the top dictionary whose value cannot be read is left out and named
    // there, and the others are kept; without it, such an entry makes the whole file unreadable.
    bool read(QSettings::SettingsMap& map, QStringList* leftOut = nullptr)
    {
        if (!readToPlistElement())
            return false;
        if (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("dict"))
                return false;
            if (!readTopDict(map, leftOut))
                return false;
            // Nothing may follow the top dictionary inside the plist element.
            if (m_xml.readNextStartElement())
                return false;
        }
        while (!m_xml.atEnd())
            m_xml.readNext();
        return !m_xml.hasError();
    }

private:
    // Stands on the plist element. A property list declares no entities: a document that does is
    // refused before any is expanded (a few declared entities can grow to gigabytes of text).
    bool readToPlistElement()
    {
        while (!m_xml.atEnd() && m_xml.readNext() != QXmlStreamReader::StartElement) {
            if (m_xml.tokenType() == QXmlStreamReader::DTD && !m_xml.entityDeclarations().isEmpty())
                return false;
        }
        return m_xml.isStartElement() && m_xml.name() == QLatin1String("plist");
    }

    bool readTopDict(QSettings::SettingsMap& map, QStringList* leftOut)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("key"))
                return false;
            const QString key = m_xml.readElementText();
            if (m_xml.hasError() || !m_xml.readNextStartElement())
                return false;
            QVariant item;
            if (readValue(item, 1))
                map.insert(key, item);
            else if (!leftOut || m_xml.hasError())
                return false;
            else
                leftOut->append(key);
        }
        return !m_xml.hasError();
    }

    // Refuses the element the reader stands on: leaves the reader on its end element, as a value read
    // whole does, so that the element around it can go on.
    bool refuse()
    {
        if (m_xml.isStartElement())
            m_xml.skipCurrentElement();
        return false;
    }

    // The reader stands on the value's start element; it ends on its end element, also when the value
    // is refused.
    bool readValue(QVariant& value, int depth)
    {
        if (depth > kMaxDepth)
            return refuse();
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("string")) {
            if (m_plainStrings) {
                value = m_xml.readElementText();
                return !m_xml.hasError();
            }
            return decodeString(m_xml.readElementText(), value) && !m_xml.hasError();
        }
        if (name == QLatin1String("integer"))
            return readInteger(value);
        if (name == QLatin1String("real")) {
            double real = 0;
            if (!parseReal(m_xml.readElementText(), real))
                return false;
            value = real;
            return !m_xml.hasError();
        }
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            value = (name == QLatin1String("true"));
            m_xml.readElementText();
            return !m_xml.hasError();
        }
        if (name == QLatin1String("date")) {
            const QDateTime date = QDateTime::fromString(m_xml.readElementText().trimmed(), Qt::ISODateWithMs);
            value = date;
            return date.isValid() && !m_xml.hasError();
        }
        if (name == QLatin1String("data")) {
            value = QByteArray::fromBase64(m_xml.readElementText().toLatin1());
            return !m_xml.hasError();
        }
        if (name == QLatin1String("array"))
            return readArray(value, depth);
        if (name == QLatin1String("dict"))
            return readDict(value, depth);
        return refuse();
    }

    bool readInteger(QVariant& value)
    {
        const QString text = m_xml.readElementText().trimmed();
        bool ok = false;
        const qlonglong signedValue = text.toLongLong(&ok);
        if (ok) {
            value = signedValue;
        } else {
            const qulonglong unsignedValue = text.toULongLong(&ok);
            value = unsignedValue;
        }
        return ok && !m_xml.hasError();
    }

    bool readArray(QVariant& value, int depth)
    {
        QVariantList list;
        while (m_xml.readNextStartElement()) {
            QVariant item;
            if (!readValue(item, depth + 1)) {
                m_xml.skipCurrentElement();
                return false;
            }
            list.append(item);
        }
        value = list;
        return !m_xml.hasError();
    }

    bool readDict(QVariant& value, int depth)
    {
        QVariantMap map;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("key")) {
                refuse();
                m_xml.skipCurrentElement();
                return false;
            }
            const QString key = m_xml.readElementText();
            if (m_xml.hasError() || !m_xml.readNextStartElement())
                return false;
            QVariant item;
            if (!readValue(item, depth + 1)) {
                m_xml.skipCurrentElement();
                return false;
            }
            map.insert(key, item);
        }
        value = map;
        return !m_xml.hasError();
    }

    QXmlStreamReader m_xml;
    bool m_plainStrings = false;
};

class CPropertyListWriter
{
public:
    explicit CPropertyListWriter(QIODevice& device)
        : m_xml(&device)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(-1);
    }

    bool write(const QSettings::SettingsMap& map) { return write(QVariant(map)); }

    bool write(const QVariant& top)
    {
        m_xml.writeStartDocument();
        m_xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        m_xml.writeStartElement(QStringLiteral("plist"));
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        writeValue(top);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return !m_xml.hasError() && !m_unwritable;
    }

private:
    template <typename Map>
    void writeDict(const Map& map)
    {
        m_xml.writeStartElement(QStringLiteral("dict"));
        QStringList keys = map.keys();
        keys.sort();
        for (const QString& key : qAsConst(keys)) {
            // A key an XML file cannot hold would make the whole file unreadable: leave it out.
            if (!isXmlSafe(key))
                continue;
            m_xml.writeTextElement(QStringLiteral("key"), key);
            writeValue(map.value(key));
        }
        m_xml.writeEndElement();
    }

    void writeString(const QString& text)
    {
        if (!isXmlSafe(text))
            m_xml.writeTextElement(QStringLiteral("string"), encodeAsVariant(text));
        else if (text.startsWith(QLatin1Char('@')))
            m_xml.writeTextElement(QStringLiteral("string"), QLatin1Char('@') + text);
        else
            m_xml.writeTextElement(QStringLiteral("string"), text);
    }

    void writeReal(double value)
    {
        QString text;
        if (std::isnan(value))
            text = QStringLiteral("nan");
        else if (std::isinf(value))
            text = value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        else
            text = QString::number(value, 'g', 17);
        m_xml.writeTextElement(QStringLiteral("real"), text);
    }

    // A date element holds whole seconds: other property-list readers refuse one with a fraction, and
    // with it the whole file. A date with milliseconds keeps them in the store's own form of a value.
    // A fraction written by earlier versions still reads.
    void writeDate(const QDateTime& date)
    {
        if (date.time().msec() != 0) {
            writeAsVariant(date);
            return;
        }
        m_xml.writeTextElement(QStringLiteral("date"), date.toUTC().toString(Qt::ISODate));
    }

    void writeValue(const QVariant& value)
    {
        switch (static_cast<QMetaType::Type>(value.userType())) {
        case QMetaType::UnknownType:
            m_xml.writeTextElement(QStringLiteral("string"), kInvalidText);
            break;
        case QMetaType::QString:
            writeString(value.toString());
            break;
        case QMetaType::Bool:
            m_xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            m_xml.writeTextElement(QStringLiteral("integer"), value.toString());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            writeReal(value.toDouble());
            break;
        case QMetaType::QDateTime:
            if (value.toDateTime().isValid())
                writeDate(value.toDateTime());
            else
                writeAsVariant(value);
            break;
        case QMetaType::QByteArray:
            m_xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
            break;
        case QMetaType::QStringList:
        case QMetaType::QVariantList: {
            m_xml.writeStartElement(QStringLiteral("array"));
            const QVariantList items = value.toList();
            for (const QVariant& item : items)
                writeValue(item);
            m_xml.writeEndElement();
            break;
        }
        case QMetaType::QVariantMap:
            writeDict(value.toMap());
            break;
        case QMetaType::QVariantHash:
            writeDict(value.toHash());
            break;
        default:
            writeAsVariant(value);
            break;
        }
    }

    // A value of a type that has no stream form (a pointer to a program object, say) cannot be written:
    // the writer says so, and the value stands as an invalid one.
    void writeAsVariant(const QVariant& value)
    {
        QByteArray scratch;
        QDataStream stream(&scratch, QIODevice::WriteOnly);
        if (!QMetaType::save(stream, value.userType(), value.constData())) {
            m_unwritable = true;
            m_xml.writeTextElement(QStringLiteral("string"), kInvalidText);
            return;
        }
        m_xml.writeTextElement(QStringLiteral("string"), encodeAsVariant(value));
    }

    QXmlStreamWriter m_xml;
    bool m_unwritable = false;
};

} // namespace

bool readPropertyList(QIODevice& device, QSettings::SettingsMap& map)
{
    // Refused before a byte is parsed: every reader of the store would pay for it again.
    if (device.size() > kMaxSettingsFileBytes)
        return false;
    return CPropertyListReader(device).read(map);
}

namespace {
thread_local QString t_writeFailure;
} // namespace

bool writePropertyList(QIODevice& device, const QSettings::SettingsMap& map)
{
    t_writeFailure.clear();
    // Written whole and checked: Qt commits a file whose last bytes its flush could not write.
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    return CPropertyListWriter(text).write(map) && writeAll(device, text.data(), &t_writeFailure);
}

QString propertyListWriteFailure()
{
    return t_writeFailure;
}

namespace {

QByteArray settingsFileText(const QSettings::SettingsMap& map, bool* written = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool ok = writePropertyList(buffer, map);
    if (written)
        *written = ok;
    return buffer.data();
}

bool readSettingsText(const QByteArray& bytes, QSettings::SettingsMap& map, QStringList* leftOut)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return CPropertyListReader(buffer).read(map, leftOut);
}

// What one entry adds to a settings file.
qint64 entryBytes(const QString& key, const QVariant& value)
{
    static const qint64 empty = settingsFileText({}).size();
    return settingsFileText({{key, value}}).size() - empty;
}

} // namespace

QString settingsEntryRefusal(const QString& key, const QVariant& value, qint64* bytes)
{
    if (key.isEmpty())
        return QStringLiteral("it has no name");
    bool written = false;
    const QByteArray text = settingsFileText({{key, value}}, &written);
    if (!written)
        return QStringLiteral("a value of type %1 has no stored form").arg(QString::fromLatin1(value.typeName()));
    if (text.size() > kMaxSettingsFileBytes) {
        return QStringLiteral("it takes %1 bytes, more than the %2 of the whole settings file")
            .arg(text.size())
            .arg(kMaxSettingsFileBytes);
    }
    QSettings::SettingsMap back;
    if (!readSettingsText(text, back, nullptr) || back.size() != 1 || back.firstKey() != key
        || propertyListText(back.first()) != propertyListText(value))
        return QStringLiteral("it would not read back as it was given");
    if (bytes)
        *bytes = entryBytes(key, value);
    return QString();
}

QStringList entriesOverTheBound(const QSettings::SettingsMap& map, const QString& newKey)
{
    QStringList going;
    qint64 total = settingsFileText(map).size();
    if (total <= kMaxSettingsFileBytes)
        return going;
    // The largest entries go first: they are the ones a file of a few kilobytes does not hold. Of two
    // alike, the new one goes: it never costs an entry of the same size that was there before it.
    struct Entry
    {
        qint64 bytes;
        bool isNew;
        QString key;
    };
    QVector<Entry> entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append({entryBytes(it.key(), it.value()), it.key() == newKey, it.key()});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.isNew > b.isNew;
    });
    QSettings::SettingsMap rest = map;
    for (int i = 0; i < entries.size() && total > kMaxSettingsFileBytes; ++i) {
        rest.remove(entries.at(i).key);
        going.append(entries.at(i).key);
        total -= entries.at(i).bytes;
        // The sum of the entries' bytes is the file's but for its frame: the file itself is counted
        // once the sum is within the bound, so that the bound holds on the bytes written.
        if (total <= kMaxSettingsFileBytes)
            total = settingsFileText(rest).size();
    }
    return going;
}

bool mendSettingsFile(const QByteArray& bytes, QByteArray* mended, QStringList* leftOut)
{
    QSettings::SettingsMap map;
    QStringList unreadable;
    if (!readSettingsText(bytes, map, &unreadable))
        return false;
    for (const QString& key : qAsConst(unreadable))
        leftOut->append(QStringLiteral("\"%1\" cannot be read").arg(key));
    const QStringList going = entriesOverTheBound(map);
    for (const QString& key : going) {
        leftOut->append(QStringLiteral("\"%1\" is one of the largest of a file over %2 bytes (it takes %3)")
                            .arg(key)
                            .arg(kMaxSettingsFileBytes)
                            .arg(entryBytes(key, map.value(key))));
        map.remove(key);
    }
    *mended = leftOut->isEmpty() ? bytes : settingsFileText(map);
    return true;
}

bool parsePropertyList(const QByteArray& bytes, QVariant& value, QString* error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    value = QVariant();
    return CPropertyListReader(buffer, true).readAny(value, error);
}

QByteArray propertyListText(const QVariant& value)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CPropertyListWriter(buffer).write(value);
    return buffer.data();
}

} // namespace ZYX_zox2
