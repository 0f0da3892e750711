#include "jsonWriter.h"

ZyxJsonValue::ZyxJsonValue() = default;

ZyxJsonValue::ZyxJsonValue(const QString& text)
    : m_text(text)
    , m_kind(String)
{
}

ZyxJsonValue::ZyxJsonValue(qint64 number)
    : m_number(number)
    , m_kind(Number)
{
}

ZyxJsonValue::ZyxJsonValue(ZyxJsonObject* object)
    : m_object(object)
    , m_kind(Object)
{
}

ZyxJsonValue::~ZyxJsonValue() = default;

ZyxJsonObject::~ZyxJsonObject() = default;

void ZyxJsonObject::insert(const QString& key, const ZyxJsonValue& value)
{
    m_map.insert(key, value);
}

QString ZyxJsonObject::toJson() const
{
    QString text = QStringLiteral("{");
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        const ZyxJsonValue& value = it.value();
        switch (value.kind()) {
        case ZyxJsonValue::String:
            text += QLatin1Char('"') + it.key() + QStringLiteral("\":\"") + value.text() + QStringLiteral("\",");
            break;
        case ZyxJsonValue::Number:
            // Read as unsigned: -1 is written as 18446744073709551615.
            text += QLatin1Char('"') + it.key() + QStringLiteral("\":\"")
                + QString::number(static_cast<quint64>(value.number())) + QStringLiteral("\",");
            break;
        case ZyxJsonValue::Object:
            text += QLatin1Char('"') + it.key() + QStringLiteral("\":")
                + (value.object() ? value.object()->toJson() : QStringLiteral("{}")) + QLatin1Char(',');
            break;
        }
    }
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    text += QLatin1Char('}');
    return text;
}

QByteArray ZyxJsonDocument::toJson() const
{
    return m_object ? m_object->toJson().toUtf8() : QByteArray();
}
