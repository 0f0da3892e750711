#pragma once
// The analytics service's JSON text, written by hand in one fixed compact form: keys in ascending
// QString order, every value quoted (numbers too), no white space and no escaping. The service
// receives this text unchanged, so the form must not drift: Qt's own JSON classes write numbers
// bare and escape quotes, which is why these classes exist beside them.
//
// Values and documents only point at objects: the caller keeps each object alive, at a fixed
// address, as long as anything points at it.

#include <QByteArray>
#include <QMap>
#include <QString>

class ZyxJsonObject;

class ZyxJsonValue
{
public:
    enum ValueKind { String = 0, Number = 1, Object = 2 };

    ZyxJsonValue();
    ZyxJsonValue(const QString& text);
    ZyxJsonValue(qint64 number);
    ZyxJsonValue(ZyxJsonObject* object);
    virtual ~ZyxJsonValue();
    ZyxJsonValue(const ZyxJsonValue&) = default;
    ZyxJsonValue& operator=(const ZyxJsonValue&) = default;

    ValueKind kind() const { return static_cast<ValueKind>(m_kind); }
    const QString& text() const { return m_text; }
    qint64 number() const { return m_number; }
    ZyxJsonObject* object() const { return m_object; }

private:
    QString m_text;
    qint64 m_number = 0;
    ZyxJsonObject* m_object = nullptr;
    int m_kind = String;
};

class ZyxJsonObject
{
public:
    ZyxJsonObject() = default;
    virtual ~ZyxJsonObject();

    // The last value inserted under a key wins.
    void insert(const QString& key, const ZyxJsonValue& value);
    QString toJson() const;

private:
    QMap<QString, ZyxJsonValue> m_map;
};

class ZyxJsonDocument
{
public:
    explicit ZyxJsonDocument(ZyxJsonObject* object)
        : m_object(object)
    {
    }
    virtual ~ZyxJsonDocument() {}

    // The object's text in UTF-8; empty without an object.
    QByteArray toJson() const;

private:
    ZyxJsonObject* m_object = nullptr;
};
