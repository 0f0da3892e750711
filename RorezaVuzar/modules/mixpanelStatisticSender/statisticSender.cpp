/*
 * Sends a usage report over SOAP about once a day and keeps the counters that go into it.
 * sendStatistic waits for the hardware data and checks the date of the last report, sendRequest
 * checks consent and submits, and responseSuccess stores the new date, which holds back the next
 * report. The counters live in one settings group, where launches and saved images add to them. A
 * change of the product version clears the launch and crash counts before the new launch is
 * counted.
 */
#include "statisticSender.h"

#include "hardwareCollector.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/crashCounters.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/installedComponents.h"
#include "utilsDll/productVersion.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

namespace {
// Some code opens this as a group and some writes "group/key" in one text; both reach the same
// entry, so the name must stay the same for both.
const QString kGroup = QStringLiteral("UsageStatistic");
const QString kLastSendDate = QStringLiteral("lastSendDate");
const QString kSendDisabledStat = QStringLiteral("sendDisabledStat");
const QString kVersionOfProduct = QStringLiteral("version_of_product");
const char* const kPath = "/Information/WSStat.asmx";

// The keys that a version change clears. The image counters are not among them and keep running
// across versions.
const QStringList& launchKeys()
{
    static const QStringList keys{QStringLiteral("statistic.aperture_launch_count"), QStringLiteral("statistic.lr_launch_count"),
                                  QStringLiteral("statistic.ps_launch_count"), QStringLiteral("statistic.single_launch_count"),
                                  QStringLiteral("statistic.32_launch_count"), QStringLiteral("statistic.64_launch_count")};
    return keys;
}

// "statistic.<mode>_<what>_count": modes 2, 3 and 4 are the hosts, any other number the application.
QString counterKey(int launchMode, const char* what)
{
    // Mode 3 with "launch" gives "statistic.lr_launch_count"; 0 or 7 gives
    // "statistic.single_launch_count".
    const char* mode = launchMode == 2 ? "ps" : launchMode == 3 ? "lr" : launchMode == 4 ? "aperture" : "single";
    return QStringLiteral("statistic.%1_%2_count").arg(QLatin1String(mode), QLatin1String(what));
}

// A counter not yet stored reads as 0, so the first call stores 1.
void incrementCounter(const QString& key)
{
    ZYX_zox2::CSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(key, CStatisticSender::readCounter(settings, key) + 1);
}
} // namespace

// The answer is connected once for all requests of this transport, and the hardware collection
// starts here so that sendStatistic has less to wait for.
CStatisticSender::CStatisticSender()
{
    connect(&transport, &CSoapHttpTransport::responseReady, this, &CStatisticSender::responseSuccess);
    HardwareCollector::instance()->start();
}

// An identifier inside the message, not the place the request goes to; that is hostAddress().
QString CStatisticSender::soapNamespace()
{
    return QStringLiteral("http://stat.zyxlabs.com/Stat");
}

QString CStatisticSender::soapMethod()
{
    return QStringLiteral("SendPluginUserInfo");
}

// The method name is repeated here in the text, so it must change together with soapMethod().
QString CStatisticSender::soapAction()
{
    return soapNamespace() + QStringLiteral("/SendPluginUserInfo");
}

// Also the text checkProductVersion compares, so a new build text clears the launch counts.
QString CStatisticSender::productVersion()
{
    return QLatin1String(ZYX_zox2::ProductVersion::kBuildText);
}

// The environment variable wins over the setting, and the setting over the built-in host. Both are
// trimmed first, so one holding only blanks counts as not set.
QString CStatisticSender::hostAddress()
{
    const QString variable = qEnvironmentVariable("ZYX_ORTHIX2_STATISTIC_URL").trimmed();
    if (!variable.isEmpty())
        return variable;
    const QString setting = ZYX_zox2::getSettingsValue(QStringLiteral("Statistics/HostName")).toString().trimmed();
    return setting.isEmpty() ? QStringLiteral("https://appdata.zyxlabs.com") : setting;
}

void CStatisticSender::sendStatistic()
{
    if (!HardwareCollector::instance()->isFinished()) {
        // Asks again every two seconds until the data is there. The timer is bound to this object,
        // so destroying the sender ends the waiting.
        QTimer::singleShot(2000, this, &CStatisticSender::sendStatistic);
        return;
    }
    ZYX_zox2::CSettings settings;
    settings.beginGroup(kGroup);
    // A missing or unreadable date gives a null QDateTime, which counts as never sent.
    const QDateTime last = QDateTime::fromString(settings.value(kLastSendDate).toString(), Qt::ISODate);
    // After a report on Monday at 09:00, a call on Tuesday at 08:59 does nothing and one at 09:00
    // sends, since the limit itself is no longer before the end of the day's wait.
    if (last.isNull() || !(QDateTime::currentDateTime() < last.addDays(1)))
        sendRequest();
}

void CStatisticSender::sendRequest()
{
    // The user's ID and the inventory are personal: nothing goes out without consent.
    if (!ZYX_zox2::isStatisticSent())
        return;
    ZYX_zox2::setSettingsValue(kGroup + QStringLiteral("/") + kSendDisabledStat, true);
    // Host and action are set anew for each request, before it is submitted, so a changed setting
    // takes effect with the next report.
    transport.setHost(hostAddress());
    transport.setAction(soapAction());
    transport.submitRequest(buildRequest(true), QLatin1String(kPath));
}

// Adds the user ID and then the sections in a fixed order. With feedback false the system and
// plug-in sections keep their elements but carry zero, false or no value; the user ID and the
// product section are filled either way.
CSoapRequest CStatisticSender::buildRequest(bool feedback)
{
    CSoapRequest message(soapMethod(), soapNamespace());
    message.addArgument(QStringLiteral("userID"), ZYX_zox2::getUserID());
    const QString version = productVersion();
    addProductInfo(message, version, feedback);
    addSystemInfo(message, 0, feedback);
    addExtraInfo(message, 0, feedback);
    addPluginInfo(message, 0, feedback);
    return message;
}

// An empty number is still written, as 0, so the receiver finds the same elements with and without
// feedback.
void CStatisticSender::addSoapValue(KDSoapValueList& items, const QString& name, int value, bool empty)
{
    items.append(KDSoapValue(name, empty ? 0 : value));
}

// Sent as text with six significant digits: 2.6666667 becomes "2.66667" and 1234567 becomes
// "1.23457e+06".
void CStatisticSender::addSoapValue(KDSoapValueList& items, const QString& name, double value, bool empty)
{
    if (empty)
        items.append(KDSoapValue(name, 0));
    else
        items.append(KDSoapValue(name, QString::number(value, 'g', 6)));
}

// The empty case passes an invalid QVariant, which differs from an empty string.
void CStatisticSender::addSoapValue(KDSoapValueList& items, const QString& name, const QString& value, bool empty)
{
    items.append(KDSoapValue(name, empty ? QVariant() : QVariant(value)));
}

// A plain const char* argument would select this overload, because a pointer converts to bool
// before it converts to QString. Texts must therefore arrive as QString.
void CStatisticSender::addSoapValue(KDSoapValueList& items, const QString& name, bool value, bool empty)
{
    items.append(KDSoapValue(name, empty ? false : value));
}

void CStatisticSender::addProductInfo(CSoapRequest& message, const QString& version, bool feedback)
{
    KDSoapValueList items;
    // The product section has its own fixed revision, while buildRequest passes 0 for the others.
    // Its values ignore the feedback flag, which is itself reported below.
    addSoapValue(items, QStringLiteral("revision"), 2, false);
    addSoapValue(items, QStringLiteral("ZYX_Product_Name"), g_appTitle, false);
    addSoapValue(items, QStringLiteral("ZYX_Product_Version"), version, false);
    addSoapValue(items, QStringLiteral("ZYX_Feedback_Enabled"), feedback, false);
    message.addArgument(KDSoapValue(QStringLiteral("productInfo"), items));
}

// Works on the collector's finished data, which sendStatistic has waited for. Without feedback the
// values are blanked one by one, but the GPU and display lists keep their number of entries.
void CStatisticSender::addSystemInfo(CSoapRequest& message, int revision, bool feedback)
{
    const ComputerData data = HardwareCollector::instance()->computerData();
    const bool empty = !feedback;
    KDSoapValueList items;
    addSoapValue(items, QStringLiteral("revision"), revision, empty);
    addSoapValue(items, QStringLiteral("SYS_Platform"), data.platform, empty);
    addSoapValue(items, QStringLiteral("SYS_Version"), data.osVersion, empty);
    addSoapValue(items, QStringLiteral("SYS_Architecture"), data.architecture, empty);
    addSoapValue(items, QStringLiteral("SYS_Language"), data.language, empty);
    addSoapValue(items, QStringLiteral("SYS_CPU_Model"), data.cpuModel, empty);
    addSoapValue(items, QStringLiteral("SYS_CPU_Speed"), double(data.cpuSpeed), empty);
    addSoapValue(items, QStringLiteral("SYS_CPU_Count"), data.cpuCount, empty);
    addSoapValue(items, QStringLiteral("SYS_Memory_Size"), data.memorySize, empty);
    addSoapValue(items, QStringLiteral("SYS_Swap_Size"), data.swapSize, empty);
    addSoapValue(items, QStringLiteral("SYS_OpenCL_Available"), data.openCLAvailable, empty);
    // Without a GPU the list element is left out altogether; two GPUs give one "SYS_GPU_List"
    // holding two "GPUInfo" entries. The displays below follow the same pattern.
    if (!data.gpus.isEmpty()) {
        KDSoapValueList gpus;
        for (const HardwareGPUInfo& gpu : data.gpus) {
            KDSoapValueList info;
            addSoapValue(info, QStringLiteral("revision"), revision, empty);
            addSoapValue(info, QStringLiteral("SYS_GPU_Model"), gpu.model, empty);
            addSoapValue(info, QStringLiteral("SYS_GPU_OpenCL_Version"), gpu.openCLVersion, empty);
            addSoapValue(info, QStringLiteral("SYS_GPU_Memory"), gpu.memory, empty);
            addSoapValue(info, QStringLiteral("SYS_GPU_PerfRank"), gpu.perfRank, empty);
            gpus.append(KDSoapValue(QStringLiteral("GPUInfo"), info));
        }
        items.append(KDSoapValue(QStringLiteral("SYS_GPU_List"), gpus));
    }
    if (!data.displays.isEmpty()) {
        KDSoapValueList displays;
        for (const HardwareDisplayInfo& display : data.displays) {
            KDSoapValueList info;
            addSoapValue(info, QStringLiteral("revision"), revision, empty);
            addSoapValue(info, QStringLiteral("SYS_Display_Model"), display.model, empty);
            addSoapValue(info, QStringLiteral("SYS_Display_Width"), display.width, empty);
            addSoapValue(info, QStringLiteral("SYS_Display_Height"), display.height, empty);
            addSoapValue(info, QStringLiteral("SYS_Display_Resolution"), double(display.resolution), empty);
            displays.append(KDSoapValue(QStringLiteral("DisplayInfo"), info));
        }
        items.append(KDSoapValue(QStringLiteral("SYS_Display_List"), displays));
    }
    message.addArgument(KDSoapValue(QStringLiteral("systemInfo"), items));
}

// Adds nothing, so its call in buildRequest leaves no element between the system and plug-in
// sections.
void CStatisticSender::addExtraInfo(CSoapRequest&, int, bool)
{
}

void CStatisticSender::addPluginInfo(CSoapRequest& message, int revision, bool feedback)
{
    const bool empty = !feedback;
    ZYX_zox2::CSettings settings;
    settings.beginGroup(kGroup);
    // Reads through the settings object whose group is already open, so the keys are given without
    // the group name.
    const auto counter = [&settings](const char* key) { return readCounter(settings, QLatin1String(key)); };
    KDSoapValueList items;
    addSoapValue(items, QStringLiteral("revision"), revision, empty);
    addSoapValue(items, QStringLiteral("ZKT_App_Language"), ZYX_zox2::CLanguageManager::instance()->currentLanguageAbbrv(), empty);
    // The lines below pick these by index, so the order Lightroom, Photoshop, Aperture,
    // stand-alone must stay. Counts of 4, 2, 0 and 1 give a total of 7. The 32-bit and 64-bit
    // counters stay out of the sum because they count the same launches a second time.
    const int launches[] = {counter("statistic.lr_launch_count"), counter("statistic.ps_launch_count"),
                            counter("statistic.aperture_launch_count"), counter("statistic.single_launch_count")};
    addSoapValue(items, QStringLiteral("ZKT_Lightroom_Launches"), launches[0], empty);
    addSoapValue(items, QStringLiteral("ZKT_Photoshop_Launches"), launches[1], empty);
    addSoapValue(items, QStringLiteral("ZKT_Aperture_Launches"), launches[2], empty);
    addSoapValue(items, QStringLiteral("ZKT_Standalone_Launches"), launches[3], empty);
    addSoapValue(items, QStringLiteral("ZKT_Total_Launches"), launches[0] + launches[1] + launches[2] + launches[3], empty);
    // Same order as the launches, but kept by the crash counters, outside the settings object used
    // here.
    const int crashes[] = {ZYX_zox2::crashCounterForPlugin(g_lrMode), ZYX_zox2::crashCounterForPlugin(g_photoshopMode),
                           ZYX_zox2::crashCounterForPlugin(g_apertureMode), ZYX_zox2::crashCounterForPlugin(g_standaloneMode)};
    addSoapValue(items, QStringLiteral("ZKT_Lightroom_Crashes"), crashes[0], empty);
    addSoapValue(items, QStringLiteral("ZKT_Photoshop_Crashes"), crashes[1], empty);
    addSoapValue(items, QStringLiteral("ZKT_Aperture_Crashes"), crashes[2], empty);
    addSoapValue(items, QStringLiteral("ZKT_Standalone_Crashes"), crashes[3], empty);
    addSoapValue(items, QStringLiteral("ZKT_Total_Crashes"), crashes[0] + crashes[1] + crashes[2] + crashes[3], empty);
    addSoapValue(items, QStringLiteral("ZKT_32bits_Launches"), counter("statistic.32_launch_count"), empty);
    addSoapValue(items, QStringLiteral("ZKT_64bits_Launches"), counter("statistic.64_launch_count"), empty);
    addSoapValue(items, QStringLiteral("ZKT_Lightroom_Processed"), counter("statistic.lr_image_count"), empty);
    addSoapValue(items, QStringLiteral("ZKT_Photoshop_Processed"), counter("statistic.ps_image_count"), empty);
    addSoapValue(items, QStringLiteral("ZKT_Aperture_Processed"), counter("statistic.aperture_image_count"), empty);
    addSoapValue(items, QStringLiteral("ZKT_Standalone_Processed"), counter("statistic.single_image_count"), empty);

    ZYX_zox2::SInstalledComponents components;
    ZYX_zox2::GetInstalledComponents(components);
    HostList hosts;
    // The order of these calls is the order of the entries in the message.
    appendPhotoshopHosts(hosts, components);
    appendLightroomHost(hosts, components);
    appendElementsHosts(hosts, components);
    appendApertureHost(hosts, components);
    KDSoapValueList hostItems;
    for (const auto& host : qAsConst(hosts)) {
        KDSoapValueList info;
        addSoapValue(info, QStringLiteral("name"), host.first, empty);
        addSoapValue(info, QStringLiteral("version"), host.second, empty);
        hostItems.append(KDSoapValue(QStringLiteral("ZKT_HostInfo"), info));
    }
    // Appended even if no host was found, unlike the GPU and display lists, which are left out
    // when empty.
    items.append(KDSoapValue(QStringLiteral("ZKT_Host_Version_List"), hostItems));
    message.addArgument(KDSoapValue(QStringLiteral("pluginInfo"), items));
}

// Adds one entry for each installed version and bitness: with both CS6 flags set, the list gets
// "CS6 32 bit" and "CS6 64 bit", each under the name "Photoshop".
void CStatisticSender::appendPhotoshopHosts(HostList& hosts, const ZYX_zox2::SInstalledComponents& c)
{
    const QPair<bool, const char*> versions[] = {
        {c.ps_CS3_32, "CS3 32bit"},        {c.ps_CS4_32, "CS4 32 bit"},       {c.ps_CS4_64, "CS4 64 bit"},
        {c.ps_CS5_32, "CS5 32 bit"},       {c.ps_CS5_64, "CS5 64 bit"},       {c.ps_CS6_32, "CS6 32 bit"},
        {c.ps_CS6_64, "CS6 64 bit"},       {c.ps_CC_32, "CC 32 bit"},         {c.ps_CC_64, "CC 64 bit"},
        {c.ps_CC2014_32, "CC 2014 32 bit"}, {c.ps_CC2014_64, "CC 2014 64 bit"}, {c.ps_CC2015_32, "CC 2015 32 bit"},
        {c.ps_CC2015_64, "CC 2015 64 bit"}};
    for (const auto& version : versions)
        if (version.first)
            hosts << qMakePair(QStringLiteral("Photoshop"), QString::fromLatin1(version.second));
}

// The list of versions goes out whole as the version of a single entry, not as one entry for each
// version.
void CStatisticSender::appendLightroomHost(HostList& hosts, const ZYX_zox2::SInstalledComponents& c)
{
    if (!c.lightroomInstalledVerList.isEmpty())
        hosts << qMakePair(QStringLiteral("Lightroom"), c.lightroomInstalledVerList);
}

// The entries are named "PSE", which keeps them apart from the "Photoshop" ones.
void CStatisticSender::appendElementsHosts(HostList& hosts, const ZYX_zox2::SInstalledComponents& c)
{
    const QPair<bool, const char*> versions[] = {{c.pse_9, "PSE9"}, {c.pse_10, "PSE10"}, {c.pse_11, "PSE11"}, {c.pse_12, "PSE12"}};
    for (const auto& version : versions)
        if (version.first)
            hosts << qMakePair(QStringLiteral("PSE"), QString::fromLatin1(version.second));
}

void CStatisticSender::appendApertureHost(HostList& hosts, const ZYX_zox2::SInstalledComponents& c)
{
    if (!c.apertureInstalledVersion.isEmpty())
        hosts << qMakePair(QStringLiteral("Aperture"), c.apertureInstalledVersion);
}

// A cancelled request leaves the date alone, so the next sendStatistic may try again at once.
void CStatisticSender::responseSuccess()
{
    if (transport.wasCancelled())
        return;
    // Stored before the fault is looked at: a fault answer also uses up the day, and the next
    // report waits until it has passed.
    ZYX_zox2::setSettingsValue(kGroup + QLatin1Char('/') + kLastSendDate,
                               QDateTime::currentDateTime().toString(Qt::ISODate));
    const CSoapResponse& response = transport.getResponse();
    // sendRequest goes out only with consent, so the last branch is reached only if consent was
    // withdrawn while the answer was on its way.
    if (response.isFault())
        qDebug() << QStringLiteral("Error: %1").arg(response.faultString());
    else if (!ZYX_zox2::isStatisticSent())
        ZYX_zox2::setSettingsValue(kGroup + QLatin1Char('/') + kSendDisabledStat, false);
}

// Expects the group to be open already. A missing value, or one that is not a number, reads as 0.
int CStatisticSender::readCounter(QSettings& settings, const QString& key)
{
    return settings.value(key, 0).toInt();
}

QString CStatisticSender::launchCounterKey(int launchMode)
{
    return counterKey(launchMode, "launch");
}

int CStatisticSender::launchCount(int launchMode)
{
    ZYX_zox2::CSettings settings;
    settings.beginGroup(kGroup);
    return readCounter(settings, launchCounterKey(launchMode));
}

// The six launch keys and the four image keys together, unlike launchKeys(), which leaves the
// images out.
QStringList CStatisticSender::counterKeys()
{
    return {QStringLiteral("statistic.lr_launch_count"),       QStringLiteral("statistic.ps_launch_count"),
            QStringLiteral("statistic.aperture_launch_count"), QStringLiteral("statistic.single_launch_count"),
            QStringLiteral("statistic.32_launch_count"),       QStringLiteral("statistic.64_launch_count"),
            QStringLiteral("statistic.lr_image_count"),        QStringLiteral("statistic.ps_image_count"),
            QStringLiteral("statistic.aperture_image_count"),  QStringLiteral("statistic.single_image_count")};
}

void CStatisticSender::checkProductVersion()
{
    bool differs = false;
    {
        // The block closes this settings object before resetCounters and setSettingsValue open the
        // settings on their own.
        ZYX_zox2::CSettings settings;
        settings.beginGroup(kGroup);
        // With no stored version the text is empty and differs from the current one, so a first
        // start goes through the reset as well.
        differs = settings.value(kVersionOfProduct).toString() != productVersion();
    }
    if (differs)
        resetCounters();
    // Written after the reset; if the program stops between the two, the next launch finds the old
    // version and resets again.
    ZYX_zox2::setSettingsValue(kGroup + QLatin1Char('/') + kVersionOfProduct, productVersion());
}

// The version check must come first, or the reset would wipe the launch just counted. With 12
// Lightroom launches stored under an older version, the next one clears them and leaves 1.
void CStatisticSender::incrementLaunchCount(int launchMode)
{
    checkProductVersion();
    incrementCounter(launchCounterKey(launchMode));
    // Raised at every launch whatever the mode, next to that mode's own counter.
    incrementCounter(QStringLiteral("statistic.64_launch_count"));
}

// Does not check the version; that happens at launch.
void CStatisticSender::incrementProcessedCount(int launchMode)
{
    incrementCounter(counterKey(launchMode, "image"));
}

void CStatisticSender::resetCounters()
{
    {
        ZYX_zox2::CSettings settings;
        settings.beginGroup(kGroup);
        for (const QString& key : launchKeys()) {
            settings.setValue(key, 0);
            // With the key gone, readCounter falls back to its default of 0.
            settings.remove(key);
        }
    }
    // The crash counts are cleared for the same four modes that addPluginInfo reports, so launches
    // and crashes cover the same version.
    for (const QString& mode : {g_lrMode, g_photoshopMode, g_apertureMode, g_standaloneMode})
        ZYX_zox2::crashCounterReset(mode);
}
