// Pure pieces of the engine: state bytes, key table, crop rotation, image description texts.
#include "tst_engineFormats.h"

#include "CEutils.h"
#include "CEutilsImageTexts.h"
#include "CropRotation.h"
#include "EngineStateFormat.h"
#include "TestPhotograph.h"
#include "expectedMessages.h"

#include <ZyxFramework/ZyxFramework.h>

#include <QDataStream>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Holds one value of each kind the tests store: boolean, fraction, array, text and whole number. A
// round trip that loses one kind therefore shows up in the dictionary comparison.
Zyx::Dictionary sampleDictionary()
{
    Zyx::Dictionary d;
    d.SetValueForKey("KeystoningActive", Zyx::Value(true));
    d.SetValueForKey("HorizonAngle", Zyx::Value(1.25));
    d.SetValueForKey("CropRect", Zyx::Value(Zyx::ValueArray{0.1, 0.2, 0.3, 0.4}));
    d.SetValueForKey("DistortionType", Zyx::Value("Barrel"));
    d.SetValueForKey("OutputRotation", Zyx::Value(1));
    return d;
}

// Fills each part of a record with something other than its default, so a part that is dropped in
// writing or reading is noticed. damagedStateIsRefused_data counts bytes back from the end of the
// written state and relies on there being exactly four keystoning points here.
EngineStateRecord sampleState()
{
    EngineStateRecord s;
    s.initial.SetValueForKey("OutputRotation", Zyx::Value(1));
    s.result = sampleDictionary();
    s.rotation = 1;
    s.snapshots.insert(QStringLiteral("first"), sampleDictionary());
    // A snapshot without content must keep its name through the round trip, so it is listed beside
    // a filled one.
    s.snapshots.insert(QStringLiteral("empty"), Zyx::Dictionary());
    s.cameraOrientation = 6;
    s.keystoningPoints = {QPointF(0.1, 0.2), QPointF(0.9, 0.15), QPointF(0.85, 0.8), QPointF(0.12, 0.77)};
    return s;
}

} // namespace

void tst_EngineFormats::stateRoundTrips()
{
    const EngineStateRecord written = sampleState();
    const QByteArray bytes = writeEngineState(written);
    EngineStateRecord read;
    QVERIFY(readEngineState(bytes, read));
    // The flags tell which entries the reader found in the map. Without this check, a missing
    // entry could pass for one that holds a default value.
    QVERIFY(read.hasInitial && read.hasResult && read.hasRotation && read.hasSnapshots && read.hasCameraOrientation);
    QVERIFY(read.initial == written.initial);
    QVERIFY(read.result == written.result);
    QCOMPARE(read.rotation, 1);
    QCOMPARE(read.cameraOrientation, 6);
    QCOMPARE(read.snapshots.keys(), written.snapshots.keys());
    QVERIFY(read.snapshots.value("first") == written.snapshots.value("first"));
    QCOMPARE(read.keystoningPoints, written.keystoningPoints);
    // Writing the read record again must give the same bytes, which also covers what the
    // comparisons above leave out, such as the content of the empty snapshot.
    QCOMPARE(writeEngineState(read), bytes);
}

void tst_EngineFormats::stateHasQt48MapLayout()
{
    const QByteArray bytes = writeEngineState(sampleState());
    QDataStream in(bytes);
    // The map starts with its number of entries as a 32-bit value. The keystoning points follow
    // the map in the stream, so they are not among the five.
    quint32 count = 0;
    in >> count;
    QCOMPARE(count, 5u);
    // Qt writes map entries from the greatest key to the smallest.
    QString firstKey;
    in >> firstKey;
    QCOMPARE(firstKey, QStringLiteral("snapshot"));
    quint32 variantType = 0;
    in >> variantType;
    // 8 is Qt's type number for a QVariantMap: the snapshots are a map nested in the outer one.
    QCOMPARE(variantType, 8u);
}

void tst_EngineFormats::damagedStateIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = writeEngineState(sampleState());
    QTest::newRow("empty") << QByteArray();
    // Half of the bytes end inside the map, since the points take only the last 68 bytes.
    QTest::newRow("truncated map") << good.left(good.size() / 2);
    // The map is still whole here. Five bytes less leave three of the last coordinate's eight, so
    // the stream has to be checked after the points as well.
    QTest::newRow("points cut") << good.left(good.size() - 5);
    // QDataStream writes the highest byte first, so changing the first byte of the count turns
    // 0x00000004 into 0x7f000004, over two thousand million points with data for four.
    QByteArray hugeCount = good;
    // The point count sits 4 points (64 bytes) plus its own 4 bytes before the end.
    hugeCount[hugeCount.size() - 68] = char(0x7f);
    QTest::newRow("huge point count") << hugeCount;
    // The entry count reads as 0xA5A5A5A5, far more entries than 300 bytes can hold.
    QTest::newRow("garbage") << QByteArray(300, char(0xA5));

    // A readable stream whose dictionary text is not Lua.
    QMap<QString, QVariant> map;
    map.insert("result", QStringLiteral("result = { broken"));
    QByteArray badText;
    QDataStream out(&badText, QIODevice::WriteOnly);
    // The layout has to be the one the reader expects, so that the refusal comes from the unclosed
    // table in the text and not from the stream.
    out.setVersion(QDataStream::Qt_4_8);
    out << map << QVector<QPointF>();
    QTest::newRow("unreadable text") << badText;
}

void tst_EngineFormats::damagedStateIsRefused()
{
    QFETCH(QByteArray, bytes);
    EngineStateRecord read;
    QVERIFY(!readEngineState(bytes, read));
}

// Points, snapshots and rotation may differ and the states still count as equal; a changed value
// in the result dictionary, or no bytes at all on one side, makes them unequal.
void tst_EngineFormats::statesCompareByDictionariesOnly()
{
    EngineStateRecord a = sampleState();
    EngineStateRecord b = a;
    b.keystoningPoints.clear();
    b.snapshots.clear();
    b.rotation = 3;
    QVERIFY(engineStatesEqual(writeEngineState(a), writeEngineState(b)));
    b.result.SetValueForKey("HorizonAngle", Zyx::Value(2.0));
    QVERIFY(!engineStatesEqual(writeEngineState(a), writeEngineState(b)));
    QVERIFY(!engineStatesEqual(writeEngineState(a), QByteArray()));
}

// An empty store is still written as an entry, so the reader reports it as present and empty
// rather than absent.
void tst_EngineFormats::emptySnapshotStoreRoundTrips()
{
    QVERIFY(snapshotsToVariantMap(SnapshotMap()).isEmpty());
    EngineStateRecord s;
    EngineStateRecord read;
    QVERIFY(readEngineState(writeEngineState(s), read));
    QVERIFY(read.hasSnapshots);
    QVERIFY(read.snapshots.isEmpty());
}

// The rows fit one rule. A stored rotation equal to the stored orientation's own turn counts as no
// user turn; a different one is kept whole as the user's. The picture's own turn is then added: a
// stored 2 with orientation 1, restored on a picture with orientation 6 (own turn 1), gives 2 + 1
// = 3.
void tst_EngineFormats::rotationForRestoredState_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("storedRotation");
    QTest::addColumn<int>("storedOrientation");
    QTest::addColumn<int>("expected");
    QTest::newRow("orientation's own turn") << 0 << 1 << 1 << 6 << 0;
    // Orientation 6 has an own turn of 1, yet the stored 2 is not reduced to 1: it differs from
    // the own turn, so it stays 2.
    QTest::newRow("user turn kept") << 0 << 1 << 2 << 6 << 2;
    QTest::newRow("added to own turn") << 0 << 6 << 2 << 1 << 3;
    QTest::newRow("no stored turn") << 2 << 8 << 0 << 1 << 3;
    // Only 0 to 3 are turns. With a stored 5 the current rotation 2 comes back unchanged.
    QTest::newRow("out of range keeps current") << 2 << 1 << 5 << 1 << 2;
    // A mirrored orientation's turn is the one after its mirror: 4 half, 5 three quarters, 7 one quarter.
    QTest::newRow("transposed picture's own turn, on an upright one") << 0 << 1 << 3 << 5 << 0;
    QTest::newRow("upside-down mirror's own turn, on one on its side") << 0 << 6 << 2 << 4 << 1;
    QTest::newRow("transverse picture, no stored turn") << 0 << 7 << 0 << 1 << 1;
    QTest::newRow("user turn of a mirror, on an upright one") << 0 << 1 << 1 << 2 << 1;
}

void tst_EngineFormats::rotationForRestoredState()
{
    QFETCH(int, current);
    QFETCH(int, orientation);
    QFETCH(int, storedRotation);
    QFETCH(int, storedOrientation);
    QFETCH(int, expected);
    // The leading colons pick the engine's function; without them the name would mean this test
    // slot, which takes no arguments.
    QCOMPARE(::rotationForRestoredState(current, orientation, storedRotation, storedOrientation), expected);
}

// The rectangle is a share of the picture's sides, so a turn swaps width and height and measures
// the position from another edge. For one turn x becomes 1 - 0.2 - 0.4 = 0.4 and y becomes the old
// x, 0.1. For three turns x becomes the old y, 0.2, and y becomes 1 - 0.1 - 0.3 = 0.6.
void tst_EngineFormats::cropRectTurnsWithRotation_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QRectF>("shown");
    const QRectF stored(0.1, 0.2, 0.3, 0.4);
    QTest::newRow("0") << 0 << stored;
    QTest::newRow("1") << 1 << QRectF(0.4, 0.1, 0.4, 0.3);
    QTest::newRow("2") << 2 << QRectF(0.6, 0.4, 0.3, 0.4);
    QTest::newRow("3") << 3 << QRectF(0.2, 0.6, 0.4, 0.3);
    QTest::newRow("4") << 4 << stored;
    QTest::newRow("-1 truncates to no turn") << -1 << stored;
}

// The turned values come from sums such as 1 - 0.1 - 0.3, which binary fractions do not hold
// exactly, so each side may be off by a hair.
static bool sameRect(const QRectF& a, const QRectF& b)
{
    return qAbs(a.x() - b.x()) < 1e-12 && qAbs(a.y() - b.y()) < 1e-12 && qAbs(a.width() - b.width()) < 1e-12
        && qAbs(a.height() - b.height()) < 1e-12;
}

void tst_EngineFormats::cropRectTurnsWithRotation()
{
    QFETCH(int, rotation);
    QFETCH(QRectF, shown);
    const QRectF stored(0.1, 0.2, 0.3, 0.4);
    const QRectF turned = cropRectForDisplay(stored, rotation);
    QVERIFY(sameRect(turned, shown));
    // The way back to the stored rectangle is checked for rotations from 0 upwards; the row with
    // -1 checks the display direction alone.
    if (rotation >= 0)
        QVERIFY(sameRect(cropRectForStorage(turned, rotation), stored));
}

void tst_EngineFormats::imageDescriptionTexts()
{
    QCOMPARE(fileFormatName(0), QStringLiteral("JPG"));
    QCOMPARE(fileFormatName(1), QStringLiteral("TIFF"));
    for (int raw : {2, 7, 100})
        QCOMPARE(fileFormatName(raw), QStringLiteral("RAW"));
    // The name of no format is asked only by mistake: the check reports it.
    ZyxTest::expectAssertion("CEutils_images.cpp");
    QVERIFY(fileFormatName(-1).isNull());

    QCOMPARE(megapixelsString(32, 32), QStringLiteral("0.0"));
    QCOMPARE(megapixelsString(1000, 1000), QStringLiteral("1.0"));
    // 5000 x 3333 is 16,665,000 pixels. The text 16.7 shows that a megapixel is a million pixels;
    // with 1,048,576 it would be 15.9.
    QCOMPARE(megapixelsString(5000, 3333), QStringLiteral("16.7"));
    QCOMPARE(megapixelsString(3008, 2000), QStringLiteral("6.0"));
}

// The numbers are shortest and longest focal length, then the two apertures. A pair of zeros drops
// out of the text, and an array without exactly these four numbers, as in the last row, gives a
// null string.
void tst_EngineFormats::lensText_data()
{
    QTest::addColumn<QVector<double>>("numbers");
    QTest::addColumn<QString>("text");
    QTest::newRow("zoom") << QVector<double>{24, 70, 2.8, 4} << QStringLiteral("24.0-70.0 mm f/2.8-4.0");
    QTest::newRow("prime") << QVector<double>{50, 50, 1.8, 1.8} << QStringLiteral("50.0-50.0 mm f/1.8-1.8");
    QTest::newRow("no focal") << QVector<double>{0, 0, 2.8, 2.8} << QStringLiteral("2.8-2.8");
    QTest::newRow("no aperture") << QVector<double>{18, 55, 0, 0} << QStringLiteral("18.0-55.0 mm f");
    QTest::newRow("zeros") << QVector<double>{0, 0, 0, 0} << QStringLiteral("");
    QTest::newRow("three numbers") << QVector<double>{18, 55, 3.5} << QString();
}

void tst_EngineFormats::lensText()
{
    QFETCH(QVector<double>, numbers);
    QFETCH(QString, text);
    Zyx::PixelData* pixels = Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 32, 32);
    QVERIFY(pixels);
    Zyx::Image* image = Zyx::CreateImageFromPixelData(pixels);
    // The image is used after this release, so it has to keep the pixels by a reference of its
    // own.
    pixels->Release();
    QVERIFY(image);
    Zyx::ValueArray array;
    for (double n : numbers)
        array.Append(Zyx::Value(n));
    image->GetExif()->SetValue(Zyx::Exif::kMetaDataZyxLensInfoKey, Zyx::Value(array));
    const QString lens = lensFromExif(image);
    image->Release();
    QCOMPARE(lens, text);
    // QString treats a null and an empty string as equal, so QCOMPARE alone could not tell the
    // "zeros" row (empty) from the "three numbers" row (null).
    QCOMPARE(lens.isNull(), text.isNull());
    // The casts choose between the overloads for an image and for its Exif data; a bare nullptr
    // would fit both.
    QVERIFY(lensFromExif(static_cast<const Zyx::Image*>(nullptr)).isNull());
    QVERIFY(lensFromExif(static_cast<const Zyx::Exif*>(nullptr)).isNull());
}

// The answer has to come from the content and not the suffix: three files are named .tif, and only
// the one written with 16 bits counts.
void tst_EngineFormats::highBitDepthFiles()
{
    QTemporaryDir dir;
    const QString tiff16 = dir.filePath("deep.tif");
    const QString tiff8 = dir.filePath("flat.tif");
    const QString jpeg = dir.filePath("photo.jpg");
    const QString text = dir.filePath("note.tif");
    QVERIFY(writeTestPhotograph(tiff16, 64, 48, 1, true));
    QVERIFY(writeTestPhotograph(tiff8, 64, 48, 1, false));
    QVERIFY(writeTestPhotograph(jpeg, 64, 48));
    QFile note(text);
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("not an image");
    note.close();
    QVERIFY(isHighBitDepthImageFile(tiff16));
    QVERIFY(!isHighBitDepthImageFile(tiff8));
    QVERIFY(!isHighBitDepthImageFile(jpeg));
    QVERIFY(!isHighBitDepthImageFile(text));
    QVERIFY(!isHighBitDepthImageFile(QString()));
}
