// The analytics JSON text: exact bytes for the cases the service depends on.

#include "jsonWriter.h"

#include <QtTest>

class tst_JsonWriter : public QObject
{
    Q_OBJECT
private slots:
    void exactText();
};

void tst_JsonWriter::exactText()
{
    // Key order, numbers in quotes, nesting, last insert wins, escaping, unsigned numbers.
    QCOMPARE(AnalyticsJson::toJson(QJsonObject()), QByteArray("{}"));

    // Inserted as b, a, c but written as a, b, c: the keys come out sorted, whatever the order of
    // insertion.
    QJsonObject top;
    top.insert(QStringLiteral("b"), AnalyticsJson::number(74));
    top.insert(QStringLiteral("a"), QStringLiteral("x"));
    top.insert(QStringLiteral("c"), QJsonObject());
    QCOMPARE(AnalyticsJson::toJson(top), QByteArray("{\"a\":\"x\",\"b\":\"74\",\"c\":{}}"));

    // Sorting goes by character code, so capitals come before small letters: "OS version",
    // "Platform", "ip".
    QJsonObject keys;
    keys.insert(QStringLiteral("Platform"), QStringLiteral("1"));
    keys.insert(QStringLiteral("ip"), QStringLiteral("2"));
    keys.insert(QStringLiteral("OS version"), QStringLiteral("first"));
    keys.insert(QStringLiteral("OS version"), QStringLiteral("3"));
    // The number is written as unsigned 64-bit, so -1 becomes 2^64 - 1 = 18446744073709551615.
    keys.insert(QStringLiteral("minus"), AnalyticsJson::number(-1));
    keys.insert(QStringLiteral("quote"), QStringLiteral("say \"hi\"\\,\n"));
    QCOMPARE(AnalyticsJson::toJson(keys), QByteArray("{\"OS version\":\"3\",\"Platform\":\"1\",\"ip\":\"2\","
                                                     "\"minus\":\"18446744073709551615\",\"quote\":\"say \\\"hi\\\"\\\\,\\n\"}"));

    // Built from the inside out, because insert() stores a copy: a change to c3 after it went into
    // b2 would not reach the text.
    QJsonObject c3;
    c3.insert(QStringLiteral("c"), QStringLiteral("d"));
    QJsonObject b2;
    b2.insert(QStringLiteral("b"), c3);
    QJsonObject a1;
    a1.insert(QStringLiteral("a"), b2);
    QCOMPARE(AnalyticsJson::toJson(a1), QByteArray("{\"a\":{\"b\":{\"c\":\"d\"}}}"));

    QJsonObject accents;
    accents.insert(QString::fromUtf8("Objektiv"), QString::fromUtf8("Weitwinkel für Fassaden"));
    QCOMPARE(AnalyticsJson::toJson(accents), QByteArray("{\"Objektiv\":\"Weitwinkel f\xc3\xbcr Fassaden\"}"));
}

QObject* createJsonWriterTest()
{
    return new tst_JsonWriter;
}

#include "tst_jsonWriter.moc"
