// The dictionary helpers between the modules and the correction engine.
#include "CEutils.h"

#include <QtTest>

#include <numeric>

// Lets a Dictionary travel in a QVariant, which is how Qt Test stores a data column and hands it
// back to QFETCH.
Q_DECLARE_METATYPE(Zyx::Dictionary)

namespace {

// The keys in the dictionary's own order.
QStringList keys(const Zyx::Dictionary& dictionary)
{
    // The names are not sorted here, so each expected list below has to follow the order GetKeys
    // returns: CropAuto, CropRatio, CropRect.
    const std::vector<std::string> names = dictionary.GetKeys();
    return std::accumulate(names.begin(), names.end(), QStringList(),
                           [](QStringList list, const std::string& key) { return list << QString::fromStdString(key); });
}

} // namespace

// One table-driven test for the removal of default properties and one step-by-step test for the
// keystoning check. Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class TestCEutils : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before defaultStrips because of the _data suffix, then calls defaultStrips
    // once for each row.
    void defaultStrips_data()
    {
        QTest::addColumn<Zyx::Dictionary>("input");
        QTest::addColumn<QStringList>("kept");

        // Nothing may survive here, not even KeystoningActive, although it is true: a correction
        // that is on but changes nothing counts as default.
        Zyx::Dictionary keystoningDefaults;
        keystoningDefaults.SetValueForKey("KeystoningActive", Zyx::Value(true));
        keystoningDefaults.SetValueForKey("KeystoningMode", Zyx::Value("Rectangle"));
        keystoningDefaults.SetValueForKey("KeystoningPoints", Zyx::Value(defaultRectangleKeystoningPoints()));
        keystoningDefaults.SetValueForKey("KeystoningBlendingIntensity", Zyx::Value(100.0));
        keystoningDefaults.SetValueForKey("KeystoningScale", Zyx::Value(100));
        keystoningDefaults.SetValueForKey("KeystoningKeepCenter", Zyx::Value(true));
        QTest::newRow("keystoning at defaults") << keystoningDefaults << QStringList();

        // Only the scale differs, 100.5 against 100, so a comparison that cut the value to an
        // integer would fail this row. The untouched keystoning keys still have to go.
        Zyx::Dictionary scaled = keystoningDefaults;
        scaled.SetValueForKey("KeystoningScale", Zyx::Value(100.5));
        QTest::newRow("keystoning scale changed") << scaled << QStringList{"KeystoningScale"};

        // KeystoningActive is absent, so KeystoningUpDown goes in spite of its value 12, while
        // Intensity stays.
        Zyx::Dictionary inactive;
        inactive.SetValueForKey("KeystoningUpDown", Zyx::Value(12));
        inactive.SetValueForKey("Intensity", Zyx::Value(80));
        QTest::newRow("keystoning off keeps intensity 80") << inactive << QStringList{"Intensity"};

        Zyx::Dictionary cropFull;
        cropFull.SetValueForKey("CropActive", Zyx::Value(true));
        cropFull.SetValueForKey("CropRect", Zyx::Value(Zyx::ValueArray{0.0, 0.0, 1.0, 1.0}));
        // Misses -1 by about 1e-13, so the row also covers rounding noise in a stored ratio.
        cropFull.SetValueForKey("CropRatio", Zyx::Value(-1.0000000000001));
        QTest::newRow("full crop rectangle") << cropFull << QStringList();

        Zyx::Dictionary cropManual;
        cropManual.SetValueForKey("CropActive", Zyx::Value(true));
        cropManual.SetValueForKey("CropAuto", Zyx::Value(false));
        // The first coordinate is 0.1 instead of 0, so this is a real crop and its settings stay.
        // CropActive itself is still dropped.
        cropManual.SetValueForKey("CropRect", Zyx::Value(Zyx::ValueArray{0.1, 0.0, 1.0, 1.0}));
        cropManual.SetValueForKey("CropRatio", Zyx::Value(1.5));
        QTest::newRow("manual crop") << cropManual << QStringList{"CropAuto", "CropRatio", "CropRect"};

        // The manual crop from above less its rectangle: without CropRect the mode and the ratio
        // are dropped too.
        Zyx::Dictionary cropNoRect;
        cropNoRect.SetValueForKey("CropActive", Zyx::Value(true));
        cropNoRect.SetValueForKey("CropAuto", Zyx::Value(false));
        cropNoRect.SetValueForKey("CropRatio", Zyx::Value(1.5));
        QTest::newRow("manual crop without rectangle") << cropNoRect << QStringList();

        // The profile name and the two switches that are off go; the rotation of 1 is the one
        // entry kept.
        Zyx::Dictionary onlyProfile;
        onlyProfile.SetValueForKey("OutputICCProfile", Zyx::Value("sRGB"));
        onlyProfile.SetValueForKey("DistortionActive", Zyx::Value(false));
        onlyProfile.SetValueForKey("AnamorphosisActive", Zyx::Value(false));
        onlyProfile.SetValueForKey("OutputRotation", Zyx::Value(1));
        QTest::newRow("profile and switches off") << onlyProfile << QStringList{"OutputRotation"};
    }
    void defaultStrips()
    {
        QFETCH(Zyx::Dictionary, input);
        QFETCH(QStringList, kept);
        // The list comparison covers order as well as content, and a key too many fails as surely
        // as a missing one.
        QCOMPARE(keys(removeDefaultPropertiesFromDictionary(input)), kept);
    }

    void keystoningValidityAsksEngineOnlyWhenActive()
    {
        // The same dictionary is changed step by step, so the order of the checks matters. Eight
        // zeros put all points in one place, yet pass while KeystoningActive is absent.
        Zyx::Dictionary dict;
        dict.SetValueForKey("KeystoningPoints", Zyx::Value(Zyx::ValueArray{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
        QVERIFY(isKeystoningPointsConfigurationValid(dict, QSize(100, 100)));
        dict.SetValueForKey("KeystoningActive", Zyx::Value(true));
        dict.SetValueForKey("KeystoningMode", Zyx::Value(""));
        QVERIFY(isKeystoningPointsConfigurationValid(dict, QSize(100, 100)));
        dict.SetValueForKey("KeystoningMode", Zyx::Value("Rectangle"));
        QVERIFY(!isKeystoningPointsConfigurationValid(dict, QSize(100, 100))); // all points coincide
        // Read as x, y pairs these are four distinct corners of a trapezoid: (0.2, 0.2), (0.1,
        // 0.8), (0.9, 0.8) and (0.8, 0.2).
        dict.SetValueForKey("KeystoningPoints", Zyx::Value(Zyx::ValueArray{0.2, 0.2, 0.1, 0.8, 0.9, 0.8, 0.8, 0.2}));
        QVERIFY(isKeystoningPointsConfigurationValid(dict, QSize(400, 300)));
        // The points are those just accepted, so the size alone causes the refusal.
        QVERIFY(!isKeystoningPointsConfigurationValid(dict, QSize(-1, -1))); // no frame known: nothing to judge on
    }
};

// Runs on a QCoreApplication, so the tests need no display and must not create widgets.
QTEST_GUILESS_MAIN(TestCEutils)
#include "tst_CEutils.moc"
