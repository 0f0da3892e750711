// The analytics JSON text: exact bytes for the cases the service depends on.

#include "jsonWriter.h"

#include <QtTest>

class tst_JsonWriter : public QObject
{
    Q_OBJECT
private slots:
    void exactText();
    void documentWithoutObject();
};

void tst_JsonWriter::exactText()
{
    // Key order, numbers in quotes, nesting, last insert wins, no escaping, unsigned numbers.
    ZyxJsonObject empty;
    QCOMPARE(empty.toJson(), QStringLiteral("{}"));

    ZyxJsonObject c;
    ZyxJsonObject top;
    top.insert(QStringLiteral("b"), ZyxJsonValue(qint64(74)));
    top.insert(QStringLiteral("a"), ZyxJsonValue(QStringLiteral("x")));
    top.insert(QStringLiteral("c"), ZyxJsonValue(&c));
    QCOMPARE(top.toJson(), QStringLiteral("{\"a\":\"x\",\"b\":\"74\",\"c\":{}}"));

    ZyxJsonObject keys;
    keys.insert(QStringLiteral("Platform"), ZyxJsonValue(QStringLiteral("1")));
    keys.insert(QStringLiteral("ip"), ZyxJsonValue(QStringLiteral("2")));
    keys.insert(QStringLiteral("OS version"), ZyxJsonValue(QStringLiteral("first")));
    keys.insert(QStringLiteral("OS version"), ZyxJsonValue(QStringLiteral("3")));
    keys.insert(QStringLiteral("minus"), ZyxJsonValue(qint64(-1)));
    keys.insert(QStringLiteral("quote"), ZyxJsonValue(QStringLiteral("say \"hi\"\\,")));
    QCOMPARE(keys.toJson(), QStringLiteral("{\"OS version\":\"3\",\"Platform\":\"1\",\"ip\":\"2\","
                                           "\"minus\":\"18446744073709551615\",\"quote\":\"say \"hi\"\\,\"}"));

    ZyxJsonObject c3;
    c3.insert(QStringLiteral("c"), ZyxJsonValue(QStringLiteral("d")));
    ZyxJsonObject b2;
    b2.insert(QStringLiteral("b"), ZyxJsonValue(&c3));
    ZyxJsonObject a1;
    a1.insert(QStringLiteral("a"), ZyxJsonValue(&b2));
    ZyxJsonDocument document(&a1);
    QCOMPARE(document.toJson(), QByteArray("{\"a\":{\"b\":{\"c\":\"d\"}}}"));

    ZyxJsonObject accents;
    accents.insert(QString::fromUtf8("Objektiv"), ZyxJsonValue(QString::fromUtf8("Weitwinkel für Fassaden")));
    QCOMPARE(ZyxJsonDocument(&accents).toJson(), QByteArray("{\"Objektiv\":\"Weitwinkel f\xc3\xbcr Fassaden\"}"));
}

void tst_JsonWriter::documentWithoutObject()
{
    QCOMPARE(ZyxJsonDocument(nullptr).toJson(), QByteArray());
}

QObject* createJsonWriterTest()
{
    return new tst_JsonWriter;
}

#include "tst_jsonWriter.moc"
