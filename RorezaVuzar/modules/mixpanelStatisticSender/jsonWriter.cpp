/*
 * Turns numbers into decimal JSON strings, which keep digits a double would lose, and objects into
 * compact text.
 */
#include "jsonWriter.h"

#include <QJsonDocument>

namespace AnalyticsJson {

QJsonValue number(qint64 value)
{
    return QJsonValue(QString::number(static_cast<quint64>(value)));
}

QByteArray toJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace AnalyticsJson
