/*
 * Checks how the engine edits its parameter dictionaries: filtering keys by correction type,
 * filling in dependent values after a property change, and preparing the dictionary a task
 * receives. Tests of property changes go through the onCEProperty slots and read the outcome with
 * getLastTransformInParams, while the filters and prepareDictionary are called directly on a
 * dictionary built by the test. Each test makes its own engine, so no parameters carry over from
 * one to the next.
 */
#include "CEutils.h"
#include "CProcessEngine.h"
#include "expectedMessages.h"
#include "testSupport.h"

#include <QtTest>

namespace {

Zyx::ValueArray numbers(std::initializer_list<double> values)
{
    Zyx::ValueArray array;
    for (double v : values)
        array.Append(Zyx::Value(v));
    return array;
}

// The order of GetKeys is kept and QStringList compares by position, so the expected lists must
// name the keys in that order, which is alphabetical here.
QStringList keys(const Zyx::Dictionary& dictionary)
{
    QStringList result;
    for (const std::string& key : dictionary.GetKeys())
        result << QString::fromStdString(key);
    return result;
}

} // namespace

class TestDictionaryHelpers : public QObject
{
    Q_OBJECT
private slots:
    void correctionFilters()
    {
        CProcessEngine engine;
        Zyx::Dictionary dict;
        // The four keys cover two distortion entries, one anamorphosis entry and KeystoningActive,
        // which belongs to neither mask and must survive both removals.
        dict.SetValueForKey("DistortionKeepRatio", Zyx::Value(false));
        dict.SetValueForKey("AnamorphosisType", Zyx::Value("Spherical"));
        dict.SetValueForKey("KeystoningActive", Zyx::Value(true));
        dict.SetValueForKey("DistortionType", Zyx::Value("Barrel"));
        const CorrectionTypesMask anamorphosis(CorrectionTypes::AnamorphosisCorrectionType);
        const CorrectionTypesMask distortion(CorrectionTypes::DistortionCorrectionType);
        QCOMPARE(keys(engine.removeCorrectionsFromDictionary(dict, anamorphosis)),
                 (QStringList{"DistortionKeepRatio", "DistortionType", "KeystoningActive"}));
        // Masks combine: removing both types takes three of the four keys.
        QCOMPARE(keys(engine.removeCorrectionsFromDictionary(dict, anamorphosis | distortion)),
                 QStringList{"KeystoningActive"});
        // Extraction is the counterpart of removal: it keeps just the keys that the mask names.
        QCOMPARE(keys(engine.extractCorrectionsFromDictionary(dict, distortion)),
                 (QStringList{"DistortionKeepRatio", "DistortionType"}));
        // No key carries keystoning: asking for it is a caller's mistake, which the filter's check reports.
        ZyxTest::expectAssertion("CProcessEngine_correctionKeys.cpp");
        // The expectation has to be announced before this call, which triggers the assertion and
        // still returns an empty dictionary.
        QCOMPARE(keys(engine.extractCorrectionsFromDictionary(dict, CorrectionTypes::KeystoningCorrectionType)),
                 QStringList());
    }

    void adjustmentsAddKeystoningDefaults()
    {
        CProcessEngine engine;
        // Set to a chosen value before keystoning is switched on, so the check below can tell
        // whether filling in defaults overwrites what is there.
        engine.onCEPropertyIntChanged("CropRatio", 2);
        engine.onCEPropertyBoolChanged("KeystoningActive", true);
        const Zyx::Dictionary current = engine.getLastTransformInParams();
        QCOMPARE(current.GetValueForKey("KeystoningBlendingIntensity").AsDouble(), 100.0);
        QCOMPARE(current.GetValueForKey("OutputImageMaxSize").AsDouble(), 300.0);
        QVERIFY(current.GetValueForKey("KeystoningMode").IsString());
        QCOMPARE(current.GetValueForKey("KeystoningKeepCenter").AsBool(), true);
        QCOMPARE(current.GetValueForKey("CropActive").AsBool(), false);
        QCOMPARE(current.GetValueForKey("CropAuto").AsBool(), true);
        QCOMPARE(current.GetValueForKey("CropRatio").AsInt(), 2); // present values stay
        // Nine numbers, the entries of a 3 x 3 homography matrix.
        QCOMPARE(current.GetValueForKey("KeystoningPreviousHomographyBackward").AsValueArray().Count(), 9u);
    }

    void adjustmentsOfVolumeDeformationAndDistortion()
    {
        CProcessEngine engine;
        // The type set while volume deformation is off is dropped again.
        engine.onCEPropertyStringChanged("AnamorphosisType", "Spherical");
        QVERIFY(!engine.getLastTransformInParams().GetValueForKey("AnamorphosisType").IsValid());
        // The order matters: volume deformation is switched on first, and only then does the type
        // stay.
        engine.onCEPropertyBoolChanged("AnamorphosisActive", true);
        engine.onCEPropertyStringChanged("AnamorphosisType", "Spherical");
        Zyx::Dictionary current = engine.getLastTransformInParams();
        QCOMPARE(current.GetValueForKey("DistortionKeepRatio").AsBool(), false);
        // Checked besides the value, so that a stored false is told apart from an absent key.
        QVERIFY(current.GetValueForKey("DistortionKeepRatio").IsValid());
        QCOMPARE(current.GetValueForKey("DistortionAnamorphosisKeepEntireImage").AsBool(), true);

        // Switching off has to clear the type and the key that came with it, or a later task would
        // still carry them.
        engine.onCEPropertyBoolChanged("AnamorphosisActive", false);
        current = engine.getLastTransformInParams();
        QVERIFY(!current.GetValueForKey("AnamorphosisType").IsValid());
        QVERIFY(!current.GetValueForKey("DistortionAnamorphosisKeepEntireImage").IsValid());

        engine.onCEPropertyStringChanged("DistortionType", "");
        engine.onCEPropertyBoolChanged("DistortionActive", true);
        current = engine.getLastTransformInParams();
        // Distortion alone does not bring this key back, while DistortionKeepRatio still reads
        // false.
        QVERIFY(!current.GetValueForKey("DistortionAnamorphosisKeepEntireImage").IsValid());
        QCOMPARE(current.GetValueForKey("DistortionKeepRatio").AsBool(), false);
    }

    void preparedDictionaryCarriesOnlyRealKeystoningPoints()
    {
        CProcessEngine engine;
        Zyx::Dictionary dict;
        dict.SetValueForKey("KeystoningMode", Zyx::Value("Rectangle"));
        // Default rectangle points are no keystoning: points and mode leave the task dictionary.
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}});
        // The size pointer may be null when the caller does not need the size. The mode is in dict
        // but missing from the result, so it was removed while preparing.
        Zyx::Dictionary prepared = engine.prepareDictionary(dict, nullptr);
        QVERIFY(!prepared.GetValueForKey("KeystoningPoints").IsValid());
        QVERIFY(!prepared.GetValueForKey("KeystoningMode").IsValid());

        // Without distortion or volume deformation the stored points go in unchanged.
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.2, 0.2}, {0.1, 0.8}, {0.9, 0.8}, {0.8, 0.2}});
        // An impossible size to start with, so the comparison below shows that the call wrote
        // through the pointer.
        QSize size(-1, -1);
        prepared = engine.prepareDictionary(dict, &size);
        // The four points are flattened as x, y pairs in their given order, which makes eight
        // numbers.
        QCOMPARE(prepared.GetValueForKey("KeystoningPoints").AsValueArray(),
                 numbers({0.2, 0.2, 0.1, 0.8, 0.9, 0.8, 0.8, 0.2}));
        QCOMPARE(size, engine.getCashedSizeOfProcessedInitialImage());
        // Asking for the size must not influence the dictionary: both calls give equal results.
        QCOMPARE(engine.prepareDictionary(dict, nullptr), prepared);
    }

    void defaultKeystoningPointSets()
    {
        const QVector<QPointF> set1{{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}};
        QVERIFY(CProcessEngine::isDefaultKeystoningPoints(set1));
        // The same corners run round in the other direction also count as the default.
        QVERIFY(CProcessEngine::isDefaultKeystoningPoints({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}}));
        // Here the corners are listed across the diagonals, so the outline crosses itself. Having
        // the right four points is not enough; their order must follow the rectangle.
        QVERIFY(!CProcessEngine::isDefaultKeystoningPoints({{0.25, 0.25}, {0.75, 0.75}, {0.25, 0.75}, {0.75, 0.25}}));
        // An empty set is not the default, so "no points" and "default points" remain different
        // answers.
        QVERIFY(!CProcessEngine::isDefaultKeystoningPoints({}));
        QVector<QPointF> nearly = set1;
        // The additions accumulate: the x is first off by 1e-13, which still counts as default,
        // then by 1.01e-11, which does not. The comparison's tolerance must lie between the two.
        nearly[2].rx() += 1e-13;
        QVERIFY(CProcessEngine::isDefaultKeystoningPoints(nearly));
        nearly[2].rx() += 1e-11;
        QVERIFY(!CProcessEngine::isDefaultKeystoningPoints(nearly));
    }
};

// Hands the test to the runner in main.cpp, which owns the object and deletes it after its run.
// The class is visible only in this source file, so the runner needs this function to create it.
QObject* createDictionaryHelpersTest()
{
    return new TestDictionaryHelpers;
}

#include "tst_dictionaryHelpers.moc"
