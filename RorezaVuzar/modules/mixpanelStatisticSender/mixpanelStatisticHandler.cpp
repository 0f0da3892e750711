/*
 * Gathers the facts of a session, a saved picture or a newly installed module into lists of names
 * and values and hands them to one sender, made when the first event needs it. The constructor
 * starts the hardware collection, and the session event asks again later until that is finished,
 * because its list is built from the collected data. The application and engine pointers are set
 * from outside and may be null: without the application the session event is skipped, and without
 * the engine the save event carries only the output format and the module name. The correction
 * texts compare the engine's last parameters with the same dictionary stripped of defaults, which
 * tells a setting the user touched from one left alone.
 */
#include "mixpanelStatisticHandler.h"

#include "CEutils.h"
#include "CEutilsImageTexts.h"
#include "baseApplication.h"
#include "cafModulesManager.h"
#include "hardwareCollector.h"
#include "IProcessEngine.h"
#include "CEutils.h" // SingleThreadSingleton

#include "utilsDll/CDelayedCall.h"
#include "utilsDll/logger.h"
#include "utilsDll/pluginDataStructure.h"
#include "utilsDll/runningApplication.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxFramework/Image.h>

#include <QDateTime>
#include <QDebug>
#include <QFile>

namespace {

// The analytics project of the product.
const char* const kProjectToken = "3f9c2a7d51e84b06a2c4e8f17d93b5c0";

// A key counts as present as soon as its value is valid, so a stored false or an empty text is
// present too.
bool present(const Zyx::Dictionary& dict, const char* name)
{
    return dict.GetValueForKey(name).IsValid();
}

// A missing key reads as false; the validity test comes first, so AsBool is asked only of a valid
// value.
bool flag(const Zyx::Dictionary& dict, const char* name)
{
    const Zyx::Value value = dict.GetValueForKey(name);
    return value.IsValid() && value.AsBool();
}

// The bytes are taken as local 8-bit text; a null pointer from the value becomes a null QString,
// which isEmpty() reports as empty.
QString text(const Zyx::Dictionary& dict, const char* name)
{
    return QString::fromLocal8Bit(dict.GetValueForKey(name).AsCStr());
}

// Case is ignored, so "Auto" and "auto" name the same mode.
bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

MixpanelStatisticHandler::MixpanelStatisticHandler(QObject* parent)
    : QObject(parent)
{
    // Started this early so that the data has time to arrive before the session event asks for it.
    HardwareCollector::instance()->start();
}

// The host name is read from m_application once, here, and the sender keeps it for life. The
// application must therefore be set before the first event, or that sender's events carry an empty
// "Instance".
void MixpanelStatisticHandler::ensureSender()
{
    if (m_sender)
        return;
    m_sender = new CMixpanelStatisticSender(m_application ? m_application->hostApplicationName() : QString(),
                                            QLatin1String(kProjectToken), this);
    // A sender made after the end of network work is ended at once, otherwise the first late event
    // would still go out.
    if (m_networkEnded)
        m_sender->endNetworkWork();
}

void MixpanelStatisticHandler::endNetworkWork()
{
    // Remembered here as well as in the sender, because there may be no sender yet; ensureSender
    // passes it on to one made later.
    m_networkEnded = true;
    if (m_sender)
        m_sender->endNetworkWork();
}

void MixpanelStatisticHandler::sendSessionStartedStatistics()
{
    if (!m_application)
        return;
    // Tested before the wait below, so without consent no repeated call is queued.
    if (!ZYX_zox2::isStatisticSent())
        return;
    if (!HardwareCollector::instance()->isFinished()) {
        // The slot is named by a string, so renaming it means changing this text too; the compiler
        // does not check it.
        MultiThreadSingleton<ZYX_zox2::CDelayedCall>::instance()->invoke(500, this, "sendSessionStartedStatistics", true);
        return;
    }
    // Tested after the wait: several calls may be pending at once, and the first to get past the
    // collector sends the event while the others stop here.
    if (m_sessionStartedSent)
        return;
    ensureSender();
    m_sender->send(QStringLiteral("Session Started"), sessionStartedProperties());
    // The mark left by the previous run decides on a second event: g_appStarted is reported as
    // "Hangout", g_appCrashed as "Crashed", and with any other mark the reason stays empty and
    // nothing more is sent.
    const QString previous = m_application->previousCrashFlagState();
    QString reason;
    if (previous == g_appStarted)
        reason = QStringLiteral("Hangout");
    else if (previous == g_appCrashed)
        reason = QStringLiteral("Crashed");
    if (!reason.isEmpty())
        m_sender->send(QStringLiteral("Abnormal termination"), {{QStringLiteral("Reason"), reason}});
    // Means handed to the sender, not delivered; a failed transfer is not repeated.
    m_sessionStartedSent = true;
}

StatisticProperties MixpanelStatisticHandler::sessionStartedProperties() const
{
    StatisticProperties list;
    if (m_application) {
        // Measured up to this call, so time spent waiting for the hardware data is included. A
        // difference of 2340 ms is written as "2.3".
        const double seconds = m_application->startDateTime().msecsTo(QDateTime::currentDateTime()) / 1000.0;
        list << qMakePair(QStringLiteral("Startup time"), QString::number(seconds, 'f', 1));
    }
    list << qMakePair(QStringLiteral("Method"), launchMethod());
    const QString hostVersion = hostApplicationVersion();
    // Without a known version the property is left out rather than sent empty; a stand-alone run
    // takes this path.
    if (!hostVersion.isEmpty())
        list << qMakePair(QStringLiteral("Host app version"), hostVersion);
    const ComputerData data = HardwareCollector::instance()->computerData();
    list << qMakePair(QStringLiteral("CPU model"), data.cpuModel);
    list << qMakePair(QStringLiteral("CPU speed"), QString::number(double(data.cpuSpeed), 'f', 1));
    // A fixed text, not taken from the collected data.
    list << qMakePair(QStringLiteral("CPU architecture"), QStringLiteral("64-bit"));
    list << qMakePair(QStringLiteral("CPU count"), QString::number(data.cpuCount));
    list << qMakePair(QStringLiteral("Memory size"), QString::number(double(data.memorySize), 'f', 1));
    list << qMakePair(QStringLiteral("Display count"), QString::number(data.displays.size()));
    // At most two displays are described, though "Display count" gives them all. The names count
    // from 1 and the list from 0: with three displays, n = 2 reads index 1 for "Display2 model"
    // and the third is left out.
    for (int n = 1; n <= qMin(2, data.displays.size()); ++n) {
        const HardwareDisplayInfo& display = data.displays.at(n - 1);
        list << qMakePair(QStringLiteral("Display%1 model").arg(n), display.model);
        list << qMakePair(QStringLiteral("Display%1 width").arg(n), QString::number(display.width));
        list << qMakePair(QStringLiteral("Display%1 height").arg(n), QString::number(display.height));
    }
    return list;
}

// Needs the application; its caller runs only after sendSessionStartedStatistics has checked the
// pointer.
QString MixpanelStatisticHandler::launchMethod() const
{
    ZYX_ASSERT_X_RETURN_VALUE(m_application, QString());
    if (m_application->applicationMode() == IApplicationInterface::eStandaloneMode)
        return m_application->isStartedWithFiles() ? QStringLiteral("Open with") : QStringLiteral("Direct launch");
    return QStringLiteral("Plugin");
}

// An empty result means there is no version to report, and the caller then drops the property. The
// source depends on the mode: the exchange record for Photoshop, a lookup by process name for
// Lightroom and Aperture.
QString MixpanelStatisticHandler::hostApplicationVersion() const
{
    if (!m_application)
        return QString();
    switch (m_application->applicationMode()) {
    case IApplicationInterface::eStandaloneMode:
        return QString();
    case IApplicationInterface::ePhotoshopMode:
        // Written into the exchange record by the image editor's plug-in.
        return m_application->pluginDataStructure()->hostAppVersion();
    case IApplicationInterface::eLightroomMode:
        return UtilsDll::binaryFileVersionByProcessName("CFBundleVersion", "Lightroom").toString();
    case IApplicationInterface::eApertureMode:
        return UtilsDll::binaryFileVersionByProcessName("CFBundleVersion", "Aperture").toString();
    // A mode added to the interface without a case here ends in the assertion and an empty
    // version.
    default:
        ZYX_ASSERT_X_RETURN_VALUE(false, QString());
    }
}

// Goes by the presence of the two keys, not by their values; once the tool key is there the result
// is false, even if the slider was used too.
bool MixpanelStatisticHandler::isKeystoningChangedBySliderOnly(const Zyx::Dictionary& d)
{
    return present(d, Zyx::Keys::kKeystoningChangedBySlider) && !present(d, Zyx::Keys::kKeystoningChangedByTool);
}

bool MixpanelStatisticHandler::isHorizonChangedBySliderOnly(const Zyx::Dictionary& d)
{
    return present(d, Zyx::Keys::kHorizonChangedBySlider) && !present(d, Zyx::Keys::kHorizonChangedByTool);
}

// The type matters only while the correction is active. An active correction whose type is missing
// or empty is still "None", "auto" in any case is "Auto", with the EXIF suffix if such a file is
// in use, and every other text is "Manual".
QString MixpanelStatisticHandler::distortionCorrection(const Zyx::Dictionary& d, bool withExifFile)
{
    if (!flag(d, Zyx::Keys::kDistortionActive))
        return QStringLiteral("None");
    const char* typeKey = Zyx::Keys::kDistortionType;
    if (present(d, typeKey) && sameText(text(d, typeKey), Zyx::Keys::kAuto))
        return withExifFile ? QStringLiteral("Auto with EXIF import") : QStringLiteral("Auto");
    if (present(d, typeKey) && !text(d, typeKey).isEmpty())
        return QStringLiteral("Manual");
    return QStringLiteral("None");
}

// Unlike the other corrections, this one passes on the engine's own type text, so the reported
// values follow the engine's wording.
QString MixpanelStatisticHandler::deformationCorrection(const Zyx::Dictionary& d)
{
    const char* typeKey = Zyx::Keys::kAnamorphosisType;
    if (flag(d, Zyx::Keys::kAnamorphosisActive) && present(d, typeKey) && !text(d, typeKey).isEmpty())
        return text(d, typeKey);
    return QStringLiteral("None");
}

// The tests run from the strongest to the weakest: inactive or untouched, then slider only, then a
// mode whose points were moved, and last "Manual" for whatever remains. Changing their order
// changes the reported text.
QString MixpanelStatisticHandler::perspectiveCorrection(const Zyx::Dictionary& d, const Zyx::Dictionary& s)
{
    const bool active = flag(d, Zyx::Keys::kKeystoningActive) && present(d, Zyx::Keys::kKeystoningMode);
    const QString mode = text(d, Zyx::Keys::kKeystoningMode);
    const Zyx::ValueArray points = d.GetValueForKey(Zyx::Keys::kKeystoningPoints).AsValueArray();
    // Points equal to a mode's defaults mean that its lines were not moved, so the mode alone does
    // not earn its name in the report.
    const bool defaultParallel = points == defaultParallelKeystoningPoints();
    const bool defaultRectangle = points == defaultRectangleKeystoningPoints();
    const bool defaultFourLines = points == defaultFourLinesKeystoningPoints();
    const char* parallel = Zyx::Keys::kParallel;
    const char* rectangle = Zyx::Keys::kRectangle;
    const char* fourLines = Zyx::Keys::kFourLines;
    // Any of the three known modes already makes this false. The loop below can only turn true
    // into false, so it matters just for other modes, where one non-default perspective parameter
    // is enough to count as touched.
    bool untouched = !sameText(mode, parallel) && !sameText(mode, rectangle) && !sameText(mode, fourLines);
    // What the user set of the perspective: every parameter its declaration gives the perspective alone
    // and the dictionary without defaults may keep, but the host's overall "Intensity", a strength the
    // host sets rather than the user's work.
    for (const Zyx::Parameter* parameter : Zyx::Keys::kParameters) {
        if (parameter->owners == Zyx::kPerspectiveCorrection && parameter->stripping != Zyx::Stripping::Always
            && parameter != &Zyx::Keys::kKeystoningIntensity)
            untouched = untouched && !present(s, parameter->key);
    }
    if (!active || untouched)
        return QStringLiteral("None");
    // Comes before the modes, so a slider-only change is "Manual" even if the mode is parallel and
    // the points differ from the defaults.
    if (isKeystoningChangedBySliderOnly(d))
        return QStringLiteral("Manual");
    if (sameText(mode, parallel) && !defaultParallel)
        return QStringLiteral("Parallel");
    // Points still equal to the parallel defaults do not count as a drawn rectangle either; they
    // fall through to "Manual".
    if (sameText(mode, rectangle) && !defaultRectangle && !defaultParallel)
        return QStringLiteral("Rectangle");
    if (sameText(mode, fourLines) && !defaultFourLines)
        return QStringLiteral("8 points");
    return QStringLiteral("Manual");
}

// The horizon must be in both dictionaries: one at its default value is missing from s and gives
// "None". Without the slider key the answer is "Tool", whether or not the tool key is present.
QString MixpanelStatisticHandler::horizonCorrection(const Zyx::Dictionary& d, const Zyx::Dictionary& s)
{
    const bool active = flag(d, Zyx::Keys::kKeystoningActive) && present(d, Zyx::Keys::kKeystoningMode);
    if (!active || !present(d, Zyx::Keys::kKeystoningHorizon) || !present(s, Zyx::Keys::kKeystoningHorizon))
        return QStringLiteral("None");
    return isHorizonChangedBySliderOnly(d) ? QStringLiteral("Manual") : QStringLiteral("Tool");
}

void MixpanelStatisticHandler::sendImageSavedStatistics(const QString& format)
{
    if (!ZYX_zox2::isStatisticSent())
        return;
    ensureSender();
    StatisticProperties list;
    if (m_processEngine) {
        // Both branches fill the same five property names, so the events look alike whichever way
        // the picture was opened.
        if (m_application && m_application->applicationMode() == IApplicationInterface::ePhotoshopMode) {
            // With no modules manager or no opened picture, a null EXIF pointer is passed on.
            const ZyxImagePtr opened =
                CAFModulesManager::instance() ? CAFModulesManager::instance()->openedImage() : ZyxImagePtr();
            list << imageEditorImageFacts(*m_application->pluginDataStructure(), opened ? opened->exif() : nullptr,
                                          format);
        } else {
            list << qMakePair(QStringLiteral("Input format"), m_processEngine->inputFormat());
            list << qMakePair(QStringLiteral("Input megapixels"), m_processEngine->inputMegapixels());
            list << qMakePair(QStringLiteral("Body maker"), m_processEngine->bodyMaker());
            list << qMakePair(QStringLiteral("Body model"), m_processEngine->bodyModel());
            list << qMakePair(QStringLiteral("Lens"), m_processEngine->lens());
        }
        const Zyx::Dictionary d = m_processEngine->getLastTransformInParams();
        // Derived from the very d used below, so both dictionaries describe the same save.
        const Zyx::Dictionary s = removeDefaultPropertiesFromDictionary(d);
        list << qMakePair(QStringLiteral("Distortion correction"),
                          distortionCorrection(d, !m_processEngine->getExifFileName().isEmpty()));
        list << qMakePair(QStringLiteral("Deformation correction"), deformationCorrection(d));
        list << qMakePair(QStringLiteral("Perspective correction"), perspectiveCorrection(d, s));
        list << qMakePair(QStringLiteral("Horizon correction"), horizonCorrection(d, s));
    }
    list << qMakePair(QStringLiteral("Output format"), format);
    list << qMakePair(QStringLiteral("CAF ID"),
                      CAFModulesManager::instance() ? CAFModulesManager::instance()->arbitraryModuleName() : QString());
    m_sender->send(QStringLiteral("Image saved"), list);
}

StatisticProperties MixpanelStatisticHandler::imageEditorImageFacts(const ZYX_zox2::PhotoshopDataStructure& record,
                                                                    const Zyx::Exif* exif, const QString& format)
{
    StatisticProperties list;
    // In this mode the saved format is also reported as the input format, so the event carries the
    // same text under "Input format" and "Output format".
    list << qMakePair(QStringLiteral("Input format"), format);
    list << qMakePair(QStringLiteral("Input megapixels"), megapixelsString(record.pictureWidth(), record.pictureHeight()));
    list << qMakePair(QStringLiteral("Body maker"), bodyMakerFromExif(exif));
    list << qMakePair(QStringLiteral("Body model"), bodyModelFromExif(exif));
    list << qMakePair(QStringLiteral("Lens"), lensFromExif(exif));
    return list;
}

void MixpanelStatisticHandler::sendNewModuleInstalledStatistics(DownloadedModuleData data)
{
    // Only these two ways of getting a module are reported; a module with any other method is
    // dropped before a sender is made.
    if (data.method != DownloadedModuleData::AutoDownload && data.method != DownloadedModuleData::WithAmbiguity)
        return;
    if (!ZYX_zox2::isStatisticSent())
        return;
    ensureSender();
    const StatisticProperties list{{QStringLiteral("CAF ID"), data.cafId},
                                   {QStringLiteral("Body maker"), data.bodyMaker},
                                   {QStringLiteral("Body model"), data.bodyModel},
                                   {QStringLiteral("Lens"), data.lens},
                                   {QStringLiteral("Method"), DownloadedModuleData::methodToString(data.method)}};
    m_sender->send(QStringLiteral("New module installed"), list);
}
