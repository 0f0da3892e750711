// Each correction parameter's declaration walked through every place that reads or names it: the engine
// reads it within its range and at its default, the dictionaries without defaults leave it out as
// declared, the process engine's key table files it under its corrections, the palettes' sliders run over
// its range from its default and keep their states under its keys, and the analytics count it as the
// user's work. A place that forgets a parameter, or keeps a value of its own, fails here.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "CEutils.h"
#include "CSlider.h"
#include "IProcessEngine.h"
#include "mainWindow.h"
#include "mixpanelStatisticHandler.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxCorrectionEngine/ZyxCorrectionEngine.h>

#include <QHash>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

using namespace Zyx::Keys;
using Zyx::Parameter;
using Zyx::ParameterType;

Q_DECLARE_METATYPE(const Zyx::Parameter*)

namespace {

bool isNumber(const Parameter& p)
{
    return p.type == ParameterType::Int || p.type == ParameterType::Number;
}

Zyx::Value valueOf(const Parameter& p, double value)
{
    if (p.type == ParameterType::Bool)
        return Zyx::Value(value != 0);
    return Zyx::Value(value);
}

Zyx::Dictionary with(Zyx::Dictionary d, const Parameter& p, double value)
{
    d.SetValueForKey(p.key, valueOf(p, value));
    return d;
}

Zyx::Dictionary without(Zyx::Dictionary d, const Parameter& p)
{
    d.RemoveValueForKey(p.key);
    return d;
}

// A value within the range that is not the default: the nearer end (the farther one where the default
// is an end); for a flag, the other state.
double otherValue(const Parameter& p)
{
    if (p.type == ParameterType::Bool)
        return p.flagDefault() ? 0 : 1;
    if (!p.bounded())
        return p.defaultValue + 2.5;
    const double low = p.defaultValue - p.minimum, high = p.maximum - p.defaultValue;
    return low > 0 && (low <= high || high == 0) ? p.minimum : p.maximum;
}

// Values beyond the range, each to read as its nearer end: a positive minimum is passed by a value of its
// sign (a scale of 0 or less reads as its default).
double belowRange(const Parameter& p)
{
    return p.minimum > 0 ? p.minimum / 2 : p.minimum - (p.maximum - p.minimum);
}

// Every correction on at once, as the modules leave them: lens distortion by hand, volume deformation of
// the type given on the entire picture, the perspective by a rectangle with its tilts, the horizon turned, a
// manual crop.
Zyx::Dictionary everyCorrection(const char* volumeType)
{
    Zyx::Dictionary d;
    d.SetValueForKey(kDistortionActive, Zyx::Value(true));
    d.SetValueForKey(kDistortionType, Zyx::Value(kBarrel));
    d.SetValueForKey(kDistortionIntensity, Zyx::Value(0.7));
    d.SetValueForKey(kDistortionAnamorphosisKeepEntireImage, Zyx::Value(true));
    d.SetValueForKey(kDistortionKeepRatio, Zyx::Value(true));
    d.SetValueForKey(kAnamorphosisActive, Zyx::Value(true));
    d.SetValueForKey(kAnamorphosisType, Zyx::Value(volumeType));
    d.SetValueForKey(kAnamorphosisHorizontal, Zyx::Value(60));
    d.SetValueForKey(kAnamorphosisVertical, Zyx::Value(40));
    d.SetValueForKey(kAnamorphosisRadial, Zyx::Value(90));
    d.SetValueForKey(kKeystoningActive, Zyx::Value(true));
    d.SetValueForKey(kKeystoningMode, Zyx::Value(kRectangle));
    d.SetValueForKey(kKeystoningPoints, Zyx::Value(Zyx::ValueArray{0.3, 0.2, 0.2, 0.8, 0.8, 0.8, 0.7, 0.2}));
    d.SetValueForKey(kKeystoningUpDown, Zyx::Value(20));
    d.SetValueForKey(kKeystoningHVRatio, Zyx::Value(20));
    d.SetValueForKey(kKeystoningHorizon, Zyx::Value(1.5));
    d.SetValueForKey(kCropActive, Zyx::Value(true));
    d.SetValueForKey(kCropRect, Zyx::Value(Zyx::ValueArray{0.1, 0.1, 0.5, 0.5}));
    return d;
}

// What the engine makes of a dictionary: the output's size and where a grid of input points lands.
struct Shape
{
    int width = 0, height = 0;
    std::vector<double> coordinates;
    bool operator==(const Shape& o) const
    {
        if (width != o.width || height != o.height || coordinates.size() != o.coordinates.size())
            return false;
        for (size_t i = 0; i < coordinates.size(); ++i)
            if (std::abs(coordinates[i] - o.coordinates[i]) > 1e-6)
                return false;
        return true;
    }
};

Shape shapeOf(const Zyx::Dictionary& d)
{
    const unsigned width = 300, height = 200;
    std::unique_ptr<Zyx::PixelData, Zyx::ObjectReleaser> pixels(
        Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, width, height));
    Zyx::Agent agent(pixels.get(), Zyx::Exif());
    Zyx::Target* target = agent.AddTarget(Zyx::kCorrectionModePreview, d, nullptr);
    Shape shape;
    if (!target || !target->ComputeScaledOutputSize(0, &shape.width, &shape.height))
        return shape;
    for (int j = 1; j < 5; ++j)
        for (int i = 1; i < 5; ++i) {
            double x = 0, y = 0;
            target->ProjectPointCoordinates(0, Zyx::kSpaceInputImage, Zyx::kSpaceOutputImage, width * i / 5.0,
                                            height * j / 5.0, x, y);
            shape.coordinates.push_back(x);
            shape.coordinates.push_back(y);
        }
    return shape;
}

bool declared(const QString& key)
{
    for (const Parameter* p : kParameters)
        if (key == QLatin1String(p->key))
            return true;
    return false;
}

void addParameterRows(bool (*take)(const Parameter&))
{
    QTest::addColumn<const Parameter*>("parameter");
    for (const Parameter* p : kParameters)
        if (take(*p))
            QTest::newRow(p->key) << p;
}

} // namespace

class TestParameterDeclaration : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }

    // The engine reads a number at its declared default as it reads its absence, a value beyond its range
    // as the range's end, and a value within it as something else.
    void engineReadsAsDeclared_data()
    {
        addParameterRows([](const Parameter& p) { return isNumber(p) && p.owners != Zyx::kNoCorrection; });
    }
    void engineReadsAsDeclared()
    {
        QFETCH(const Parameter*, parameter);
        const Parameter& p = *parameter;
        bool read = false;
        for (const char* type : kAnamorphosisTypes) {
            const Zyx::Dictionary base = everyCorrection(type);
            const Shape absent = shapeOf(without(base, p));
            QVERIFY(absent.width > 0 && absent.coordinates.size() == 32);
            QVERIFY2(shapeOf(with(base, p, p.defaultValue)) == absent, "its default is not the engine's");
            read = read || !(shapeOf(with(base, p, otherValue(p))) == absent);
            if (p.bounded()) {
                const double span = p.maximum - p.minimum;
                QVERIFY2(shapeOf(with(base, p, p.maximum + span)) == shapeOf(with(base, p, p.maximum)),
                         "its maximum is not the engine's");
                QVERIFY2(shapeOf(with(base, p, belowRange(p))) == shapeOf(with(base, p, p.minimum)),
                         "its minimum is not the engine's");
            }
        }
        QVERIFY2(read, "the engine does not read it");
    }

    // The dictionaries without defaults, the corrections on, keep a parameter's value other than its
    // default unless it is never kept, and its default only when it is always kept.
    void strippingAsDeclared_data()
    {
        addParameterRows([](const Parameter& p) {
            return (isNumber(p) || p.type == ParameterType::Bool) && p.owners != Zyx::kNoCorrection;
        });
    }
    void strippingAsDeclared()
    {
        QFETCH(const Parameter*, parameter);
        const Parameter& p = *parameter;
        const Zyx::Dictionary base = everyCorrection(kCylindrical);
        const bool keptAtDefault = removeDefaultPropertiesFromDictionary(with(base, p, p.defaultValue))
                                       .GetValueForKey(p.key)
                                       .IsValid();
        const bool keptOtherwise = removeDefaultPropertiesFromDictionary(with(base, p, otherValue(p)))
                                       .GetValueForKey(p.key)
                                       .IsValid();
        QCOMPARE(keptAtDefault, p.stripping == Zyx::Stripping::Never);
        QCOMPARE(keptOtherwise, p.stripping != Zyx::Stripping::Always);
    }

    // Point projection through volume deformation and lens distortion alone takes exactly the parameters
    // those two own: the process engine's key table files each under its owners.
    void keyTableAsDeclared_data()
    {
        addParameterRows([](const Parameter&) { return true; });
    }
    void keyTableAsDeclared()
    {
        QFETCH(const Parameter*, parameter);
        const Parameter& p = *parameter;
        Zyx::Dictionary d;
        d.SetValueForKey(p.key, Zyx::Value(1));
        const CorrectionTypesMask volume(CorrectionTypes::AnamorphosisCorrectionType);
        const CorrectionTypesMask lens(CorrectionTypes::DistortionCorrectionType);
        CorrectionTypesMask owners;
        if (p.ownedBy(Zyx::kVolumeCorrection))
            owners |= volume;
        if (p.ownedBy(Zyx::kLensCorrection))
            owners |= lens;
        for (const CorrectionTypesMask& mask : {volume, lens}) {
            const bool extracted = engine()->extractCorrectionsFromDictionary(d, mask).GetValueForKey(p.key).IsValid();
            QCOMPARE(extracted, bool(owners & mask));
        }
        const Zyx::Dictionary left = engine()->removeCorrectionsFromDictionary(d, volume | lens);
        QCOMPARE(!left.GetValueForKey(p.key).IsValid(), bool(owners));
    }

    // The keystoning points are placed through volume deformation and lens distortion alone, with what
    // the process engine's key table takes of a dictionary: as the picture is with the perspective and the
    // crop off.
    void projectionThroughVolumeAndLens_data()
    {
        QTest::addColumn<QString>("volumeType");
        for (const char* type : kAnamorphosisTypes)
            QTest::newRow(type) << QString::fromLatin1(type);
    }
    void projectionThroughVolumeAndLens()
    {
        QFETCH(QString, volumeType);
        const Zyx::Dictionary base = everyCorrection(volumeType.toLatin1().constData());
        const CorrectionTypesMask mask =
            CorrectionTypesMask(CorrectionTypes::AnamorphosisCorrectionType) | CorrectionTypes::DistortionCorrectionType;
        const Shape projected = shapeOf(engine()->extractCorrectionsFromDictionary(base, mask));
        QVERIFY(projected.width > 0);
        const Zyx::Dictionary alone = with(with(base, kKeystoningActive, 0), kCropActive, 0);
        QVERIFY(projected == shapeOf(alone));
    }

    // Every palette slider that sets a parameter runs over its declared range from its declared default
    // (lens distortion's automatic intensity from its profile's), and sets a declared parameter.
    void palettesAsDeclared_data()
    {
        addParameterRows([](const Parameter& p) { return p.sliderScale > 0; });
    }
    void palettesAsDeclared()
    {
        QFETCH(const Parameter*, parameter);
        const Parameter& p = *parameter;
        int found = 0;
        for (CSlider* slider : mainWindow()->findChildren<CSlider*>()) {
            // The horizon's slider turns the picture through its module, under no parameter name.
            const QString key = slider->objectName() == QLatin1String("angleSlider")
                ? QString::fromLatin1(kKeystoningHorizon.key)
                : slider->parameterName();
            QVERIFY2(key.isEmpty() || declared(key), qPrintable(key));
            if (key != QLatin1String(p.key))
                continue;
            ++found;
            const QSlider* bar = slider->findChild<QSlider*>();
            QVERIFY(bar);
            QCOMPARE(bar->minimum(), int(std::lround(p.minimum * p.sliderScale)));
            QCOMPARE(bar->maximum(), int(std::lround(p.maximum * p.sliderScale)));
            const int value = slider->value();
            QVERIFY2(value == int(std::lround(p.defaultValue * p.sliderScale))
                         || value == int(std::lround(p.profileDefault * p.sliderScale)),
                     qPrintable(QString::number(value)));
            // Its saved state is kept under the key its declaration gives it.
            const QString stored = slider->property("GUID").toString();
            QVERIFY2(stored == QLatin1String(p.sliderKey)
                         || (p.profileSliderKey && stored == QLatin1String(p.profileSliderKey)),
                     qPrintable(stored));
        }
        QVERIFY2(found > 0, "no palette slider sets it");
    }

    // No two sliders of the window keep their saved states under one key: a restored state would hand
    // one slider's value to the other, while the engine holds its own.
    void sliderStatesKeptApart()
    {
        QHash<QString, QString> owners;
        for (CSlider* slider : mainWindow()->findChildren<CSlider*>()) {
            const QString key = slider->id();
            QVERIFY2(slider->property("GUID").isValid(), qPrintable(slider->objectName()));
            QVERIFY2(!owners.contains(key),
                     qPrintable(QStringLiteral("%1 and %2 share %3").arg(owners.value(key), slider->objectName(), key)));
            owners.insert(key, slider->objectName());
        }
        QVERIFY(owners.size() > 1);
    }

    // The analytics count a perspective parameter the user set as perspective work.
    void analyticsCountAsDeclared_data()
    {
        addParameterRows([](const Parameter& p) {
            // "Intensity" is a host's overall strength, not the user's work on the perspective.
            return p.owners == Zyx::kPerspectiveCorrection && p.stripping != Zyx::Stripping::Always
                && (isNumber(p) || p.type == ParameterType::Bool) && &p != &kKeystoningIntensity;
        });
    }
    void analyticsCountAsDeclared()
    {
        QFETCH(const Parameter*, parameter);
        const Parameter& p = *parameter;
        Zyx::Dictionary d;
        d.SetValueForKey(kKeystoningActive, Zyx::Value(true));
        d.SetValueForKey(kKeystoningMode, Zyx::Value(""));
        using H = MixpanelStatisticHandler;
        QCOMPARE(H::perspectiveCorrection(d, removeDefaultPropertiesFromDictionary(d)), QStringLiteral("None"));
        const Zyx::Dictionary set = with(d, p, otherValue(p));
        QVERIFY(H::perspectiveCorrection(set, removeDefaultPropertiesFromDictionary(set)) != QLatin1String("None"));
    }

    // A value set through the engine as a script sets it, the correction on, shows on the palette's
    // slider; one beyond the declared range is held to its nearer end, by the engine and the slider alike.
    void palettesShowWhatTheEngineHolds_data()
    {
        QTest::addColumn<const Parameter*>("parameter");
        QTest::addColumn<QString>("tool"); // the palette's button that switches the correction on
        for (const Parameter* p : kParameters) {
            // The horizon's angle as well, which its slider shows through the module.
            if (p->sliderScale <= 0)
                continue;
            const char* tool = p->ownedBy(Zyx::kVolumeCorrection) ? "hvTool"
                : p->ownedBy(Zyx::kLensCorrection)                ? "manualDistortion"
                : p->ownedBy(Zyx::kHorizonCorrection)             ? "horizonHTool"
                                                                  : "rectTool";
            QTest::newRow(p->key) << p << QString::fromLatin1(tool);
        }
    }
    void palettesShowWhatTheEngineHolds()
    {
        QFETCH(const Parameter*, parameter);
        QFETCH(QString, tool);
        const Parameter& p = *parameter;
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        auto* button = mainWindow()->findChild<QToolButton*>(tool);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(waitForIdleWindow());
        CSlider* shown = nullptr;
        for (CSlider* slider : mainWindow()->findChildren<CSlider*>())
            if (slider->property("GUID").toString() == QLatin1String(p.sliderKey))
                shown = slider;
        QVERIFY(shown);
        const double span = p.maximum - p.minimum;
        const std::pair<double, double> sentAndHeld[] = {
            {otherValue(p), otherValue(p)}, {p.maximum + span, p.maximum}, {p.minimum - span, p.minimum}};
        for (const auto& [sent, held] : sentAndHeld) {
            QVERIFY(QMetaObject::invokeMethod(engine()->getQObject(), "onCEPropertyFloatChanged",
                                              Q_ARG(QString, QString::fromLatin1(p.key)), Q_ARG(float, float(sent))));
            QVERIFY(waitForIdleWindow());
            QCOMPARE(engine()->getLastTransformInParams().GetValueForKey(p.key).AsDouble(), held);
            QCOMPARE(shown->value(), int(std::lround(held * p.sliderScale)));
        }
    }
};

ZYX_WINDOW_TEST_MAIN(TestParameterDeclaration)

#include "tst_parameterDeclaration.moc"
