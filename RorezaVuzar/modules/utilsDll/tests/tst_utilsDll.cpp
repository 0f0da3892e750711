// Settings store, folders and logger client of the shared library.

#include "expectedMessages.h"

#include <languageSupport/languageManager.h>
#include <utilsDll/dataLocations.h>
#include <utilsDll/errStrings.h>
#include <utilsDll/imageSizeText.h>
#include <utilsDll/logger.h>
#include <utilsDll/settings.h>
#include <utilsDll/fileSizeText.h>
#include <utilsDll/shownNumbers.h>

#include "shownLanguage.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QSaveFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <limits>
#include <vector>

using namespace ZYX_zox2;

namespace {

// Records what the client hands to the logger object.
class CRecordingLogger : public ILoggerInterface
{
public:
    void init(const std::string&, const std::string&, char) override { ++initCalls; }
    void log(char level, const char* text) override { lines.push_back(std::string(1, level) + " " + text); }
    TraceHandle trace(const char* signature, const char*, int) override
    {
        lines.push_back(std::string("trace ") + signature);
        return TraceHandle(static_cast<void*>(nullptr), [this](void*) { lines.push_back("trace end"); });
    }

    int initCalls = 0;
    std::vector<std::string> lines;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fresh copy of Data.plist under a new name: QSettings of this process has never seen it, so
// reading it shows what the file itself holds.
// A text that fits into the settings file once, but not twice.
constexpr int kMostFitting = 150000;

QString copyOfDataFile()
{
    static int counter = 0;
    const QString copy = CSettings::dataFilePath() + QStringLiteral(".copy%1").arg(++counter);
    QFile::remove(copy);
    QFile::copy(CSettings::dataFilePath(), copy);
    return copy;
}

int assertingFunction(bool ok)
{
    ZYX_ASSERT_X_RETURN_VALUE(ok, 0);
    return 7;
}

} // namespace

class TestUtilsDll : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(CSettings::dataFilePath());
        QFile::remove(CSettings::dataFilePath() + QStringLiteral(".malformed"));
        QFile::remove(CSettings::dataFilePath() + QStringLiteral(".good"));
    }

    void imageSizeInTheChosenUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        // An unknown unit is a broken check, once for each of the three texts made below.
        QTest::addColumn<int>("assertions");
        QTest::newRow("pixels") << 0 << QStringLiteral("3000 \u00d7 2000 px") << 0;
        QTest::newRow("inches") << 1 << QStringLiteral("41.67 \u00d7 27.78 in") << 0;
        QTest::newRow("centimetres") << 2 << QStringLiteral("105.8 \u00d7 70.6 cm") << 0;
        QTest::newRow("millimetres") << 3 << QStringLiteral("1058 \u00d7 706 mm") << 0;
        QTest::newRow("unknown unit: pixels, no unit word") << 7 << QStringLiteral("3000 \u00d7 2000 ") << 3;
    }
    void imageSizeInTheChosenUnit()
    {
        QFETCH(int, unit);
        QFETCH(int, assertions);
        ZyxTest::expectAssertion("imageSizeText.cpp", assertions);
        QTEST(sizeToString(QSize(3000, 2000), unit, 72, 72), "text");
        // The stored choice is the one used.
        setSettingsValue(QStringLiteral("imageSizeUnits"), unit);
        QCOMPARE(sizeToString(QSize(3000, 2000)).section(QLatin1Char(' '), -1),
                 sizeToString(QSize(3000, 2000), unit, 72, 72).section(QLatin1Char(' '), -1));
    }

    // Numbers that are only shown follow the language: its decimal sign, its multiplication sign, and its
    // way of setting a unit or a percent sign after the number.
    void numbersShownInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("imageSize");
        QTest::addColumn<QString>("transferred");
        QTest::addColumn<QString>("percent");
        const QString nb(QChar(0xa0)), nnb(QChar(0x202f));
        QTest::newRow("English") << "en" << "en_US" << QStringLiteral("41.67 \u00d7 27.78 in") << QString("78.1" + nb + "KB") << "39%";
        QTest::newRow("German") << "de" << "de_DE" << QStringLiteral("41,67 \u00d7 27,78 Zoll") << QString("78,1" + nb + "KB")
                                << QString("39" + nb + "%");
        QTest::newRow("French") << "fr" << "fr_FR" << QStringLiteral("41,67 \u00d7 27,78 pouces")
                                << QString("78,1" + nb + "Ko") << QString("39" + nnb + "%");
        QTest::newRow("Japanese") << "ja" << "ja_JP" << QStringLiteral("41.67 \u00d7 27.78 \u30a4\u30f3\u30c1") << QString("78.1" + nb + "KB")
                                  << "39%";
    }

    void numbersShownInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        const ShownLanguage shown(language, locale);
        QVERIFY(shown.loaded());
        QTEST(sizeToString(QSize(3000, 2000), 1, 72, 72), "imageSize");
        QTEST(fileSizeToString(80000), "transferred");
        QTEST(shownPercent(39), "percent");
        // Thousands are not grouped: "3000", as in a pixel count.
        QCOMPARE(shownNumber(3000, 'f', 0), QStringLiteral("3000"));
    }

    void foldersLiveBelowTheTestHome()
    {
        const QString home = QDir::cleanPath(qEnvironmentVariable("ZOX2_HOME"));
        QVERIFY(!home.isEmpty());
        QCOMPARE(getZyxDataDir(), home + QStringLiteral("/.local/share/Zyx Labs/zox2/"));
        QCOMPARE(CSettings::dataFilePath(), getZyxDataDir() + QStringLiteral("Data.plist"));
        QCOMPARE(logFolderPath(), home + QStringLiteral("/.local/state/Zyx Orthix 2/log"));
        QVERIFY(documentsLocation().startsWith(home + QLatin1Char('/')));
        QVERIFY(picturesLocation().startsWith(home + QLatin1Char('/')));
    }

    void missingFileGivesDefaults()
    {
        QVERIFY(isFirstLaunch());
        QCOMPARE(getLastLaunchMode(), QString());
        QCOMPARE(getLogLevel(), QStringLiteral("D"));
        QVERIFY(isLoggerEnabled());
        QVERIFY(isStatisticSent());
        QVERIFY(isCrashReportSent());
        QCOMPARE(CSettings::getStringFromPreferencesFile(QStringLiteral("any"), QStringLiteral("fallback")),
                 QStringLiteral("fallback"));
    }

    void libraryKeysRoundTrip()
    {
        setNotFirstLaunch();
        QVERIFY(!isFirstLaunch());
        setLastLaunchMode(QStringLiteral("LR"));
        QCOMPARE(getLastLaunchMode(), QStringLiteral("LR"));
        setLogLevel(QStringLiteral("E"));
        QCOMPARE(getLogLevel(), QStringLiteral("E"));
        // Each write is in the file when the call returns: no flush needed.
        setStatisticSent(false);
        QVERIFY(!isStatisticSent());
        setCrashReportSent(false);
        QVERIFY(!isCrashReportSent());
        setLoggerEnabled(false);
        QVERIFY(!isLoggerEnabled());
        QCOMPARE(getSettingsValue(QLatin1String(g_loggerEnabledKey)).toString(), QStringLiteral("0"));
        setLoggerEnabled(true);
        QVERIFY(isLoggerEnabled());
        QVERIFY(readFile(CSettings::dataFilePath()).contains("<plist version=\"1.0\">"));
    }

    // A stored choice is read by its meaning, as a property-list editor or a hand may have written it;
    // what the reader does not understand reads as off, never as consent.
    void choicesAreReadByTheirMeaning_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("zero text") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("one text") << QVariant(QStringLiteral("1")) << true;
        QTest::newRow("property-list false") << QVariant(false) << false;
        QTest::newRow("property-list true") << QVariant(true) << true;
        QTest::newRow("word false") << QVariant(QStringLiteral("false")) << false;
        QTest::newRow("word TRUE") << QVariant(QStringLiteral("TRUE")) << true;
        QTest::newRow("word no") << QVariant(QStringLiteral("no")) << false;
        QTest::newRow("word yes") << QVariant(QStringLiteral(" Yes ")) << true;
        QTest::newRow("integer zero") << QVariant(0) << false;
        QTest::newRow("integer one") << QVariant(1) << true;
        QTest::newRow("integer two") << QVariant(2) << false;
        QTest::newRow("empty text") << QVariant(QString()) << false;
        QTest::newRow("other text") << QVariant(QStringLiteral("off-ish")) << false;
        QTest::newRow("list") << QVariant(QVariantList{1}) << false;
    }

    void choicesAreReadByTheirMeaning()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        setSettingsValue(QLatin1String(g_loggerEnabledKey), stored);
        setSettingsValue(QLatin1String(g_sendStatisticKey), stored);
        setSettingsValue(QLatin1String(g_sendCrashReportKey), stored);
        QCOMPARE(isLoggerEnabled(), expected);
        QCOMPARE(isStatisticSent(), expected);
        QCOMPARE(isCrashReportSent(), expected);
        QCOMPARE(getSettingsChoice(QLatin1String(g_sendStatisticKey), true), expected);
    }

    void everyValueTypeRoundTrips_data()
    {
        QTest::addColumn<QVariant>("value");
        QVariantMap nested{{QStringLiteral("a"), 1}, {QStringLiteral("b/c"), QStringLiteral("x")},
                           {QStringLiteral("list"), QVariantList{1.5, true}}};
        QTest::newRow("text") << QVariant(QStringLiteral("Zyx Orthix 2 – ÄÖÜ 日本"));
        QTest::newRow("empty text") << QVariant(QString());
        QTest::newRow("text with at sign") << QVariant(QStringLiteral("@Variant:not really"));
        QTest::newRow("text with control characters") << QVariant(QStringLiteral("a\r\nb\x01"));
        QTest::newRow("text with markup") << QVariant(QStringLiteral("<dict>&amp;</dict>"));
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("int") << QVariant(-42);
        QTest::newRow("int64") << QVariant(std::numeric_limits<qlonglong>::min());
        QTest::newRow("uint64") << QVariant(std::numeric_limits<qulonglong>::max());
        QTest::newRow("double") << QVariant(0.1 + 0.2);
        QTest::newRow("infinity") << QVariant(-std::numeric_limits<double>::infinity());
        QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 12, 12), QTime(13, 5, 7), Qt::UTC));
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\xff\r\n binary", 12));
        QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a"), QString(), QStringLiteral("@c")});
        QTest::newRow("nested map") << QVariant(nested);
        QTest::newRow("colour") << QVariant(QColor(10, 20, 30, 40));
        QTest::newRow("rectangle") << QVariant(QRect(1, 2, 300, 400));
        QTest::newRow("invalid") << QVariant();
    }

    void everyValueTypeRoundTrips()
    {
        QFETCH(QVariant, value);
        setSettingsValue(QStringLiteral("group/value"), value);
        setSettingsValue(QStringLiteral("other"), 5);
        // Read the file as another process would (this one keeps its own copy in memory).
        const QString copy = copyOfDataFile();
        CSettings settings(copy, CSettings::propertyListFormat());
        QCOMPARE(settings.status(), QSettings::NoError);
        QVariant back = settings.value(QStringLiteral("group/value"));
        if (!value.isValid()) {
            QVERIFY(!back.isValid());
            return;
        }
        QVERIFY(back.convert(value.userType()));
        QCOMPARE(back, value);
        QCOMPARE(settings.value(QStringLiteral("other")).toInt(), 5);
    }

    // A date of whole seconds is written as a date element, which every property-list reader takes; one
    // with milliseconds keeps them, in the store's own form of a value. A fraction in a date element,
    // as earlier versions wrote it, reads as it stands.
    void datesKeepTheirMillisecondsAndReadEitherWay_data()
    {
        QTest::addColumn<QDateTime>("written");
        QTest::addColumn<QByteArray>("inFile");
        const QDate day(2026, 12, 15);
        QTest::newRow("milliseconds") << QDateTime(day, QTime(8, 44, 52, 531), Qt::UTC) << QByteArray("<string>@Variant:");
        QTest::newRow("local time with milliseconds") << QDateTime(day, QTime(9, 44, 52, 999), Qt::OffsetFromUTC, 3600)
                                                      << QByteArray("<string>@Variant:");
        QTest::newRow("local time in UTC") << QDateTime(day, QTime(9, 44, 52), Qt::OffsetFromUTC, 3600)
                                           << QByteArray("<date>2026-12-15T08:44:52Z</date>");
        QTest::newRow("whole seconds") << QDateTime(day, QTime(23, 59, 59), Qt::UTC)
                                       << QByteArray("<date>2026-12-15T23:59:59Z</date>");
    }

    void datesKeepTheirMillisecondsAndReadEitherWay()
    {
        QFETCH(QDateTime, written);
        QFETCH(QByteArray, inFile);
        setSettingsValue(QStringLiteral("when"), written);
        const QByteArray file = readFile(CSettings::dataFilePath());
        QVERIFY2(file.contains(inFile), file.constData());
        const QDateTime back =
            CSettings(copyOfDataFile(), CSettings::propertyListFormat()).value(QStringLiteral("when")).toDateTime();
        QCOMPARE(back, written);
        QCOMPARE(back.time().msec(), written.time().msec());
        // A file with a fraction, as earlier versions wrote it.
        writeFile(CSettings::dataFilePath(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>when</key>"
                                             "<date>2026-12-15T08:44:52.531Z</date></dict></plist>");
        QCOMPARE(getSettingsValue(QStringLiteral("when")).toDateTime(),
                 QDateTime(QDate(2026, 12, 15), QTime(8, 44, 52, 531), Qt::UTC));
    }

    void keyAnXmlFileCannotHoldIsLeftOut()
    {
        setSettingsValue(QStringLiteral("bad\x01key"), 1);
        setSettingsValue(QStringLiteral("good"), 2);
        CSettings settings(copyOfDataFile(), CSettings::propertyListFormat());
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(settings.value(QStringLiteral("good")).toInt(), 2);
        QVERIFY(!settings.contains(QStringLiteral("bad\x01key")));
    }

    void malformedFileReadsAsDefaultsAndIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not xml") << QByteArray("this is no property list");
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ZyxSendStat</key><str");
        QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?><html><dict/></html>");
        QByteArray deep = "<plist><dict><key>k</key>";
        for (int i = 0; i < 200; ++i)
            deep += "<array>";
        QTest::newRow("nesting too deep, unclosed") << deep;
        QTest::newRow("declares an entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY off \"0\">]>"
                          "<plist><dict><key>ZyxSendStat</key><string>&off;</string></dict></plist>");
        // Well formed, but larger than the store reads even to keep what fits.
        QTest::newRow("over 4 MiB") << QByteArray("<plist><dict><key>ZyxSendStat</key><string>0</string>"
                                                     "<key>app_launched</key><integer>1</integer><key>pad</key><string>")
                                              + QByteArray(4 << 20, 'x') + QByteArray("</string></dict></plist>");
    }

    void malformedFileReadsAsDefaultsAndIsKept()
    {
        QFETCH(QByteArray, content);
        writeFile(CSettings::dataFilePath(), content);
        QVERIFY(isStatisticSent());
        QVERIFY(isFirstLaunch());
        // The unreadable bytes are kept before anything replaces them.
        QCOMPARE(readFile(CSettings::dataFilePath() + QStringLiteral(".malformed")), content);
        setStatisticSent(false);
        QVERIFY(!isStatisticSent());
        QCOMPARE(CSettings().status(), QSettings::NoError);
        QCOMPARE(readFile(CSettings::dataFilePath() + QStringLiteral(".malformed")), content);
    }

    // One entry the store cannot read costs that entry alone: the others read, the file's bytes are kept
    // aside, and the next write leaves the entry out.
    void oneUnreadableEntryCostsThatEntryAlone_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("unknown value element") << QByteArray("<blob>0</blob>");
        QTest::newRow("bad integer") << QByteArray("<integer>12x</integer>");
        QTest::newRow("bad date") << QByteArray("<date>yesterday</date>");
        QTest::newRow("bad value inside a list") << QByteArray("<array><integer>1</integer><real>x</real></array>");
        QTest::newRow("key without value in a map") << QByteArray("<dict><key>a</key></dict>");
        QTest::newRow("object written as a variant") << QByteArray("<string>@Variant:AAAAJwA=</string>");
        QByteArray deep;
        for (int i = 0; i < 100; ++i)
            deep += "<array>";
        for (int i = 0; i < 100; ++i)
            deep += "</array>";
        QTest::newRow("nesting too deep") << deep;
        QTest::newRow("270,000 characters") << "<string>" + QByteArray(270000, 'x') + "</string>";
    }

    void oneUnreadableEntryCostsThatEntryAlone()
    {
        QFETCH(QByteArray, entry);
        if (entry.contains("@Variant"))
            QTest::ignoreMessage(QtWarningMsg, "QVariant::load: unable to load type 39.");
        const QByteArray content = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                   "<key>ZyxSendStat</key><string>0</string><key>bad</key>" + entry
            + "<key>app_launchMode</key><string>LR</string></dict></plist>";
        writeFile(CSettings::dataFilePath(), content);
        QVERIFY(!isStatisticSent());
        QCOMPARE(getLastLaunchMode(), QStringLiteral("LR"));
        QVERIFY(!CSettings().contains(QStringLiteral("bad")));
        QCOMPARE(readFile(CSettings::dataFilePath() + QStringLiteral(".malformed")), content);
        setNotFirstLaunch();
        CSettings written(copyOfDataFile(), CSettings::propertyListFormat());
        QCOMPARE(written.status(), QSettings::NoError);
        QCOMPARE(written.allKeys(), (QStringList{"ZyxSendStat", "app_launchMode", "app_launched"}));
    }

    // The store writes only what it reads back: a value it could not is refused, and the file keeps
    // what it had.
    void valuesTheStoreCannotReadBackAreRefused_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("program object") << QVariant::fromValue(static_cast<QObject*>(this));
        QTest::newRow("program object in a list") << QVariant(QVariantList{1, QVariant::fromValue(static_cast<QObject*>(this))});
        QTest::newRow("270,000 characters") << QVariant(QString(270000, QLatin1Char('x')));
        QTest::newRow("over what is left of the file") << QVariant(QString(kMostFitting, QLatin1Char('y')));
    }

    void valuesTheStoreCannotReadBackAreRefused()
    {
        QFETCH(QVariant, value);
        setSettingsValue(QStringLiteral("fill"), QString(kMostFitting, QLatin1Char('z')));
        const QByteArray before = readFile(CSettings::dataFilePath());
        QString refusal;
        QVERIFY(!CSettings().setValue(QStringLiteral("refused"), value, &refusal));
        QVERIFY2(refusal.startsWith(QStringLiteral("The setting \"refused\" is not stored: ")), qPrintable(refusal));
        QVERIFY(!CSettings().contains(QStringLiteral("refused")));
        QCOMPARE(readFile(CSettings::dataFilePath()), before);
        // A value that fits is still taken, also in place of a large one.
        QVERIFY(CSettings().setValue(QStringLiteral("fill"), QString(kMostFitting, QLatin1Char('w'))));
        QVERIFY(CSettings().setValue(QStringLiteral("refused"), 7));
    }

    // A write that would take the file over its bound costs its largest entries, not the value written
    // when that is smaller: a full store still takes the program's own settings, and the file written
    // stays within the bound.
    void aFullStoreMakesRoomByItsLargestEntries()
    {
        setSettingsValue(QStringLiteral("largest"), QString(kMostFitting, QLatin1Char('z')));
        setSettingsValue(QStringLiteral("large"), QString(100000, QLatin1Char('y')));
        QString refusal;
        QVERIFY2(CSettings().setValue(QStringLiteral("new"), QString(20000, QLatin1Char('x')), &refusal), qPrintable(refusal));
        CSettings settings;
        QVERIFY(!settings.contains(QStringLiteral("largest")));
        QCOMPARE(settings.value(QStringLiteral("large")).toString().size(), 100000);
        QCOMPARE(settings.value(QStringLiteral("new")).toString().size(), 20000);
        QVERIFY(QFileInfo(CSettings::dataFilePath()).size() <= 256 << 10);
        setNotFirstLaunch();
        QVERIFY(!isFirstLaunch());
    }

    // Setting what the file already holds writes nothing; anything else is written at once.
    void fileIsWrittenOncePerChange()
    {
        const auto stamp = [] {
            const QFileInfo info(CSettings::dataFilePath());
            return qMakePair(info.fileTime(QFileDevice::FileModificationTime), info.metadataChangeTime());
        };
        setSettingsValue(QStringLiteral("number"), 5);
        setStatisticSent(false);
        setLastLaunchMode(QStringLiteral("PS"));
        const auto written = stamp();
        QTest::qWait(20);
        setSettingsValue(QStringLiteral("number"), 5);
        setStatisticSent(false);
        setLastLaunchMode(QStringLiteral("PS"));
        CSettings().setValue(QStringLiteral("number"), qlonglong(5));
        QCOMPARE(stamp(), written);
        // The text "5" is another value than the number 5.
        setSettingsValue(QStringLiteral("number"), QStringLiteral("5"));
        QVERIFY(stamp() != written);
        QCOMPARE(CSettings(copyOfDataFile(), CSettings::propertyListFormat()).value(QStringLiteral("number")).userType(),
                 int(QMetaType::QString));
    }

    // The level is read again whenever another program has written the file. Each write differs in size:
    // two writes within one tick of the file system's coarse clock can otherwise leave the same stamp,
    // and the settings store of the toolkit tells files apart by size and time alone.
    void logLevelFollowsTheFile()
    {
        int padding = 0;
        for (const char* level : {"W", "E", "I", "D"}) {
            QSaveFile file(CSettings::dataFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("<plist><dict><key>loggerLevel</key><string>") + level + "</string></dict></plist>"
                       + QByteArray(++padding, '\n'));
            QVERIFY(file.commit());
            QCOMPARE(getLogLevel(), QString::fromLatin1(level));
        }
        QFile::remove(CSettings::dataFilePath());
        QCOMPARE(getLogLevel(), QStringLiteral("D"));
    }

    void handWrittenPropertyListIsRead()
    {
        writeFile(CSettings::dataFilePath(),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                  "<plist version=\"1.0\">\n<dict>\n"
                  "\t<key>loggerLevel</key>\n\t<string>warning</string>\n"
                  "\t<key>ZyxTitlePoolMaxRAM64</key>\n\t<integer>4096</integer>\n"
                  "\t<key>app_launched</key>\n\t<integer>1</integer>\n"
                  "</dict>\n</plist>\n");
        QCOMPARE(getLogLevel(), QStringLiteral("warning"));
        QCOMPARE(getSettingsValue(QStringLiteral("ZyxTitlePoolMaxRAM64"), 2048).toULongLong(), 4096ULL);
        QVERIFY(!isFirstLaunch());
    }

    // The settings copy gives each fill a time at least 1 ms later than the copy had, because Qt's settings
    // read their file again (on a read, and before merging their own changes into it) only when its size or
    // its time in milliseconds has changed. Should Qt tell files apart otherwise, this fails.
    void qtSettingsReadTheirFileAgainOnlyForANewSizeOrMillisecond()
    {
        const QString path = CSettings::dataFilePath() + QStringLiteral(".stamps");
        const auto rewrite = [&path](const char* value, qint64 nanoseconds) {
            writeFile(path, QByteArray("<plist><dict><key>k</key><string>") + value + "</string></dict></plist>");
            // The file's time: one fixed second and the nanoseconds given; Qt sees it to the millisecond.
            const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, long(nanoseconds)}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        };
        rewrite("a", 500000000);
        QSettings settings(path, CSettings::propertyListFormat());
        QCOMPARE(settings.value(QStringLiteral("k")).toString(), QStringLiteral("a"));
        // Same size, same millisecond: not read again.
        rewrite("b", 500000900);
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("k")).toString(), QStringLiteral("a"));
        // Same size, one millisecond later: read again.
        rewrite("c", 501000900);
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("k")).toString(), QStringLiteral("c"));
        // A change of its own merged into the file as it stands one millisecond later, not as it was read.
        rewrite("d", 502000900);
        settings.setValue(QStringLiteral("own"), QStringLiteral("x"));
        settings.sync();
        const QString copy = path + QStringLiteral(".copy");
        QFile::remove(copy);
        QVERIFY(QFile::copy(path, copy));
        const QSettings fresh(copy, CSettings::propertyListFormat());
        QCOMPARE(fresh.value(QStringLiteral("k")).toString(), QStringLiteral("d"));
        QCOMPARE(fresh.value(QStringLiteral("own")).toString(), QStringLiteral("x"));
    }

    void scopeConstructorOpensTheSameFile()
    {
        setLastLaunchMode(QStringLiteral("PS"));
        QCOMPARE(CSettings(QSettings::SystemScope).value(QLatin1String(g_applastLaunchMode)).toString(),
                 QStringLiteral("PS"));
        // Qt works on the process's copy of Data.plist: the same one.
        QCOMPARE(CSettings(QSettings::UserScope).fileName(), CSettings().fileName());
    }

    void errorTextsArePreparedInAdvance()
    {
        CErrStrings texts;
        QCOMPARE(texts.preparedTitle(), QByteArray("Error"));
        QCOMPARE(texts.preparedOutOfMemory(), QByteArray("Zyx Orthix 2 must close because there is not enough memory available.\nPlease close some other programs and try to start Zyx Orthix 2 again."));
        QCOMPARE(texts.unhandledExceptionText(), QStringLiteral("Zyx Orthix 2 must close because of an unhandled exception."));
        QCOMPARE(texts.outOfMemoryInHostText().count(QStringLiteral("Zyx Orthix 2")), 2);
        texts.ClearData();
        QVERIFY(texts.preparedTitle().isEmpty());
        QVERIFY(texts.preparedOutOfMemory().isEmpty());
        QCOMPARE(texts.title(), QStringLiteral("Error"));
        texts.ShowOutOfMemoryDialog(); // nothing prepared: shows nothing
        texts.Retranslate();
        QCOMPARE(texts.preparedTitle(), QByteArray("Error"));

        // With the English catalogue installed the texts become the ones users read.
        CLanguageManager::instance()->loadLanguageForApp();
        QCOMPARE(CLanguageManager::instance()->currentLanguageAbbrv(), QStringLiteral("en"));
        texts.Retranslate();
        QCOMPARE(texts.preparedOutOfMemory(),
                 QByteArray("Zyx Orthix 2 must close because there is not enough memory available.\n"
                            "Please close some other programs and try to start Zyx Orthix 2 again."));
        QCOMPARE(texts.unhandledExceptionText(),
                 QStringLiteral("Zyx Orthix 2 must close because of an unhandled exception."));
        QCOMPARE(texts.outOfMemoryInHostText().count(QStringLiteral("Zyx Orthix 2")), 2);
    }

    // The logger pointer is set once per process: the cases below run in this order.
    void disabledLoggingLoadsNothing()
    {
        setLoggerEnabled(false);
        QVERIFY(!initLogger(nullptr, QStringLiteral("ZyxLogger")));
        QVERIFY(!g_logger);
        QVERIFY(!logTrace("void f()", __FILE__, __LINE__));
        // No logger: nothing is written, and the test hears of it.
        ZyxTest::expectAssertion(__FILE__);
        ZYX_ASSERT(false);
    }

    void givenLoggerIsInstalledWithoutInit()
    {
        static CRecordingLogger first;
        CRecordingLogger second;
        QCOMPARE(initLoggerForUtilsDll(&first, QStringLiteral("ZyxLogger")), &first);
        QCOMPARE(first.initCalls, 0);
        QCOMPARE(initLoggerForUtilsDll(&second, QStringLiteral("ZyxLogger")), &first);
        QCOMPARE(initLogger(nullptr, QStringLiteral("ZyxLogger")), &first);
        QCOMPARE(g_logger, &first);

        first.lines.clear();
        {
            ZYX_TRACE();
            ZYX_LOG('D', QStringLiteral("inside"));
        }
        QCOMPARE(first.lines.size(), std::size_t(3));
        QVERIFY(QString::fromStdString(first.lines[0]).contains(QLatin1String("givenLoggerIsInstalledWithoutInit")));
        QCOMPARE(first.lines[1], std::string("D inside"));
        QCOMPARE(first.lines[2], std::string("trace end"));

        first.lines.clear();
        ZyxTest::expectAssertion(__FILE__, 2);
        const int assertLine = __LINE__ + 1;
        ZYX_ASSERT(1 + 1 == 3);
        ZYX_ASSERT_X(true);
        QCOMPARE(assertingFunction(false), 0);
        QCOMPARE(assertingFunction(true), 7);
        QCOMPARE(first.lines.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(first.lines[0]),
                 QStringLiteral("E ASSERT in %1 %2").arg(QStringLiteral(__FILE__)).arg(assertLine));
        QVERIFY(first.lines[1].rfind("E ASSERT_X_RETURN_VALUE in ", 0) == 0);
    }
};

QObject* createUtilsDllTest()
{
    return new TestUtilsDll;
}

#include "tst_utilsDll.moc"
