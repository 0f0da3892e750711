/*
 * Checks how values convert, how dictionaries store, compare and copy their entries, and how both
 * travel through Lua text. Conversions and Lua texts are driven by tables, one run for each row. A
 * failed read shows as an invalid value, and the Lua reader also keeps an error text. The round
 * trip leans on the equality tested here, which tells an int from a double and lets NaN match its
 * copy, so loosening that equality would also weaken the Lua tests.
 */
#include <QtTest>
#include <cmath>
#include <limits>

#include "ZyxFramework/LuaSerializer.h"
#include "ZyxFramework/Value.h"
#include "tst_zyxframework.h"

// Lets a Value travel inside a QVariant, which addColumn and QFETCH need. It has to stand outside
// any namespace and before the first addColumn<Value>.
Q_DECLARE_METATYPE(Zyx::Value)

using Zyx::Dictionary;
using Zyx::LuaSerializer;
using Zyx::Value;
using Zyx::ValueArray;

// Each row holds a value and the result of every conversion; one that does not apply gives zero,
// false or empty text.
void TestZyxFramework::valueReads_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<uint>("asUnsigned");
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<QString>("asText");

    QTest::newRow("invalid") << Value() << false << false << 0 << 0u << 0.0 << "";
    QTest::newRow("true") << Value(true) << true << true << 1 << 1u << 1.0 << "";
    QTest::newRow("int") << Value(100) << true << true << 100 << 100u << 100.0 << "";
    // Negative numbers clamp to 0 as unsigned; wrapping would turn -3 into 4294967293.
    QTest::newRow("negative int") << Value(-3) << true << true << -3 << 0u << -3.0 << "";
    QTest::newRow("double truncates") << Value(2.9) << true << true << 2 << 2u << 2.9 << "";
    // Truncation goes toward zero on both sides, so -2.9 gives -2 and not -3.
    QTest::newRow("negative double") << Value(-2.9) << true << true << -2 << 0u << -2.9 << "";
    // 1e30 lies beyond both integer ranges, where a plain C++ cast is undefined, so the limits are
    // expected.
    QTest::newRow("huge double clamps") << Value(1e30) << true << true << std::numeric_limits<int>::max()
                                        << std::numeric_limits<uint>::max() << 1e30 << "";
    QTest::newRow("nan") << Value(std::nan("")) << true << false << 0 << 0u << std::nan("") << "";
    QTest::newRow("numeric text") << Value("12.5") << true << true << 12 << 12u << 12.5 << "12.5";
    QTest::newRow("word text") << Value("Auto") << true << false << 0 << 0u << 0.0 << "Auto";
    // The word counts for AsBool alone; the numeric readings stay 0.
    QTest::newRow("text true") << Value("true") << true << true << 0 << 0u << 0.0 << "true";
    QTest::newRow("zero text") << Value("0") << true << false << 0 << 0u << 0.0 << "0";
    QTest::newRow("array") << Value(ValueArray{1, 2}) << true << false << 0 << 0u << 0.0 << "";
    // The value is exact as unsigned, while AsInt clamps it to 2147483647.
    QTest::newRow("unsigned max") << Value(4294967295u) << true << true << std::numeric_limits<int>::max()
                                  << 4294967295u << 4294967295.0 << "";
}

void TestZyxFramework::valueReads()
{
    QFETCH(Value, value);
    QFETCH(bool, valid);
    QFETCH(bool, asBool);
    QFETCH(int, asInt);
    QFETCH(uint, asUnsigned);
    QFETCH(double, asDouble);
    QFETCH(QString, asText);
    QCOMPARE(value.IsValid(), valid);
    QCOMPARE(value.AsBool(), asBool);
    QCOMPARE(value.AsInt(), asInt);
    QCOMPARE(value.AsUnsignedInt(), asUnsigned);
    // NaN does not compare equal to itself, so that row is checked by kind.
    if (std::isnan(asDouble))
        QVERIFY(std::isnan(value.AsDouble()));
    else
        QCOMPARE(value.AsDouble(), asDouble);
    QCOMPARE(QString::fromLatin1(value.AsCStr()), asText);
    // The array row has two items; the other rows must give an empty array.
    QCOMPARE(value.AsValueArray().Count(), value.IsArray() ? 2u : 0u);
    QCOMPARE(value.AsDictionary().Count(), 0u);
}

void TestZyxFramework::dictionaryEntries()
{
    Dictionary d;
    QVERIFY(!d.GetValueForKey("missing").IsValid());
    QCOMPARE(d.GetValueForKey("missing", Value(7)).AsInt(), 7);
    d.RemoveValueForKey("missing");  // nothing happens
    QCOMPARE(d.Count(), 0u);

    d.SetValueForKey("CropRect", Value(ValueArray{0.0, 0.0, 1.0, 1.0}));
    d.SetValueForKey("CropActive", Value(true));
    d.SetValueForKey("CropActive", Value(false));  // replaces
    QCOMPARE(d.Count(), 2u);
    QCOMPARE(d.GetValueForKey("CropActive").AsBool(), false);
    QCOMPARE(d.GetValueForKey("CropRect").AsValueArray().GetValueAtIndex(2).AsDouble(), 1.0);
    // Index 9 is past the four items and must give an invalid value.
    QVERIFY(!d.GetValueForKey("CropRect").AsValueArray().GetValueAtIndex(9).IsValid());

    // Apply visits in key order and stops when asked.
    struct Collect : Dictionary::Applier {
        std::vector<std::string> keys;
        bool Apply(const std::string& key, const Value&) override
        {
            // The size is 1 after the first push, so the return below is false and the walk must
            // stop there; the dictionary's Apply then returns false too.
            keys.push_back(key);
            return keys.size() < 1;
        }
    } collect;
    QVERIFY(!d.Apply(collect));
    QCOMPARE(collect.keys.size(), size_t(1));
    QCOMPARE(QString::fromStdString(collect.keys[0]), QString("CropActive"));

    QCOMPARE(QString::fromStdString(d.StringRepr()),
             QString("{ CropActive = false, CropRect = { 0.0, 0.0, 1.0, 1.0 } }"));
    // Keys straight from Qt's 8-bit texts.
    d.SetValueForKey(QString("Qt key").toLatin1(), Value(1));
    QCOMPARE(d.GetValueForKey(QByteArray("Qt key")).AsInt(), 1);
    d.RemoveValueForKey(QByteArray("Qt key"));
    QVERIFY(!d.ContainsKey("Qt key"));

    d.RemoveAllValues();
    QCOMPARE(d.Count(), 0u);
}

void TestZyxFramework::dictionaryEqualityAndMerge()
{
    Dictionary a;
    a.SetValueForKey("KeystoningScale", Value(100.0));
    a.SetValueForKey("Intensity", Value(100));
    a.SetValueForKey("Nested", Value(Dictionary()));
    Dictionary b = a;
    QVERIFY(a == b);
    b.SetValueForKey("Intensity", Value(100.0));  // same number, other type
    QVERIFY(a != b);
    b = a;
    b.SetValueForKey("NaN", Value(std::nan("")));
    Dictionary c = b;
    QVERIFY(b == c);  // a copy equals its source even with NaN inside

    // A copy is independent of its source, also for nested dictionaries.
    Dictionary inner;
    inner.SetValueForKey("x", Value(1));
    a.SetValueForKey("Nested", Value(inner));
    // Taken while x is 1: the later x = 2 must reach a but not this copy.
    Dictionary copy = a;
    inner.SetValueForKey("x", Value(2));
    a.SetValueForKey("Nested", Value(inner));
    QCOMPARE(copy.GetValueForKey("Nested").AsDictionary().GetValueForKey("x").AsInt(), 1);

    Dictionary incoming;
    incoming.SetValueForKey("Intensity", Value(80));
    incoming.SetValueForKey("CropActive", Value(true));
    Dictionary merged = copy;
    merged.AddEntriesFromDictionary(incoming);
    // Intensity is overwritten and CropActive is new, so 3 entries become 4.
    QCOMPARE(merged.Count(), copy.Count() + 1);
    QCOMPARE(merged.GetValueForKey("Intensity").AsInt(), 80);
    QCOMPARE(merged.GetValueForKey("KeystoningScale").AsDouble(), 100.0);
    // Source and target are one object here, so changing entries while walking them would show.
    merged.AddEntriesFromDictionary(merged);
    QCOMPARE(merged.GetValueForKey("Intensity").AsInt(), 80);

    QVERIFY((ValueArray{1, 2.5, "x"}) == (ValueArray{1, 2.5, "x"}));
    QVERIFY((ValueArray{1, 2.5}) != (ValueArray{1, 2.5, 3}));
    QVERIFY((ValueArray{1}) != (ValueArray{1.0}));
}

void TestZyxFramework::luaRoundTrip_data()
{
    QTest::addColumn<Value>("value");
    QTest::newRow("bool") << Value(false);
    QTest::newRow("int") << Value(-42);
    // 2^53 + 1, the first whole number a double cannot hold; a detour through double would lose
    // the final 1.
    QTest::newRow("int64") << Value(static_cast<long long>(9007199254740993LL));
    QTest::newRow("double 0.1") << Value(0.1);
    QTest::newRow("double whole") << Value(100.0);
    QTest::newRow("double tiny") << Value(4.9406564584124654e-324);
    QTest::newRow("double big") << Value(1.7976931348623157e308);
    QTest::newRow("double third") << Value(1.0 / 3.0);
    // Numeric comparison takes -0.0 and 0.0 as the same, so the sign bit is compared as well in
    // luaRoundTrip.
    QTest::newRow("negative zero") << Value(-0.0);
    QTest::newRow("infinity") << Value(-HUGE_VAL);
    QTest::newRow("nan") << Value(std::nan(""));
    QTest::newRow("text escapes") << Value(std::string("a \"q\" \\ \n\t\x01 caf\xc3\xa9 9"));
    QTest::newRow("empty text") << Value("");
    QTest::newRow("empty array") << Value(ValueArray());
    QTest::newRow("empty dictionary") << Value(Dictionary());

    Dictionary d;
    d.SetValueForKey("CropActive", Value(true));
    d.SetValueForKey("KeystoningPoints", Value(ValueArray{0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75}));
    d.SetValueForKey("key with space", Value("x"));
    d.SetValueForKey("end", Value(1));  // a Lua keyword as key
    d.SetValueForKey("", Value(2));
    Dictionary inner;
    // An empty array and an empty dictionary would both be a bare empty table in Lua, yet each
    // must come back as its own type.
    inner.SetValueForKey("HistogramData", Value(ValueArray{Value(ValueArray()), Value(Dictionary())}));
    d.SetValueForKey("Nested", Value(inner));
    QTest::newRow("dictionary") << Value(d);
}

// Text written in either mode is read by a fresh serializer made with mode 0, so the reader has to
// take both forms.
void TestZyxFramework::luaRoundTrip()
{
    QFETCH(Value, value);
    for (int mode : {0, 1}) {
        LuaSerializer writer(mode);
        std::string text;
        QVERIFY(writer.Write("dictionary", value, text));
        for (unsigned char c : text)
            QVERIFY2(c < 0x80, text.c_str());  // the text stays 7-bit for QString::fromAscii
        LuaSerializer reader(0);
        const Value back = reader.Read("dictionary", text);
        QVERIFY2(back.IsValid(), (text + " / " + reader.GetLastError()).c_str());
        QVERIFY2(back == value, text.c_str());
        QCOMPARE(back.GetType(), value.GetType());
        if (value.IsDouble() && !std::isnan(value.AsDouble()))
            QCOMPARE(std::signbit(back.AsDouble()), std::signbit(value.AsDouble()));
    }
}

void TestZyxFramework::luaBufferReuseAndText()
{
    LuaSerializer s(0);
    std::string text;
    Dictionary d;
    d.SetValueForKey("CropRatio", Value(1.5));
    d.SetValueForKey("Intensity", Value(100));
    QVERIFY(s.Write("initial", Value(d), text));
    QCOMPARE(QString::fromStdString(text), QString("initial = {\n  CropRatio = 1.5,\n  Intensity = 100,\n}\n"));
    QVERIFY(s.Write("result", Value(Dictionary()), text));  // the buffer holds only the last value
    QCOMPARE(QString::fromStdString(text), QString("result = {}\n"));
    // The name has to be able to stand left of the equals sign in Lua, so one with spaces makes
    // Write fail.
    QVERIFY(!s.Write("not a name", Value(1), text));

    // Hand-written Lua with comments and other spacing reads too.
    const Value v = s.Read("result", "-- saved state\nresult={Intensity=80;[\"Crop Rect\"]={0.0,1e-3,}, -- note\n}");
    QVERIFY(v.IsDictionary());
    QCOMPARE(v.AsDictionary().GetValueForKey("Intensity").AsInt(), 80);
    QCOMPARE(v.AsDictionary().GetValueForKey("Crop Rect").AsValueArray().GetValueAtIndex(1).AsDouble(), 1e-3);
}

void TestZyxFramework::luaRejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("other name") << QByteArray("initial = { a = 1 }");
    QTest::newRow("unterminated table") << QByteArray("result = { a = 1, ");
    QTest::newRow("unterminated text") << QByteArray("result = \"abc");
    QTest::newRow("trailing garbage") << QByteArray("result = 1 2");
    // A value is either an array or a dictionary, so a table with both plain items and keys has no
    // counterpart.
    QTest::newRow("mixed table") << QByteArray("result = { 1, a = 2 }");
    // The reader sees the decimal escape 999, which is beyond the 255 a byte can hold.
    QTest::newRow("bad escape") << QByteArray("result = \"\\999\"");
    QTest::newRow("nil") << QByteArray("result = nil");
    QTest::newRow("bad number") << QByteArray("result = 1.2.3");
    // With 100000 open braces the reader must give up at some depth and not recurse until the
    // stack runs out.
    QTest::newRow("too deep") << QByteArray("result = ") + QByteArray(100000, '{');
    QTest::newRow("function call") << QByteArray("result = os.execute('rm -rf /')");
}

void TestZyxFramework::luaRejects()
{
    QFETCH(QByteArray, text);
    LuaSerializer s(0);
    QVERIFY(!s.Read("result", text.constData()).IsValid());
    QVERIFY(!s.GetLastError().empty());
}
