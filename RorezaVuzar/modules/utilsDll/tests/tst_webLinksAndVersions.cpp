// Redirect addresses of our web pages, and the version of a running application read from its
// bundle's Info.plist.

#include "utilsDll/redirectionLinks.h"
#include "utilsDll/runningApplication.h"
#include "utilsDll/settings.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using ZYX_zox2::CRedirectionLinks;

// Qt Test runs the private slots in the order they are declared. redirectLinks_data is not run as
// a test of its own: its name ties it to redirectLinks, which runs once for each row it adds.
class tst_WebLinksAndVersions : public QObject
{
    Q_OBJECT
private slots:
    void redirectLinks_data();
    void redirectLinks();
    void runningApplicationVersion();
    void versionText();
};

void tst_WebLinksAndVersions::redirectLinks_data()
{
    // Names and types here must match the QFETCH lines in redirectLinks. The kind is a plain int
    // so that a row can also hold a number outside the known link types.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("localized");
    QTest::addColumn<QString>("address");
    QTest::newRow("support, France") << "fr_FR" << 2 << true << "https://www.zyxlabs.com/fr/redirect/rq/support";
    QTest::newRow("support, English") << "en_GB" << 2 << true << "https://www.zyxlabs.com/intl/redirect/rq/support";
    // The path follows the country, not the language: de_CH gives "ch", while en_GB in the row
    // above gives "intl".
    QTest::newRow("support, Swiss German") << "de_CH" << 2 << true << "https://www.zyxlabs.com/ch/redirect/rq/support";
    QTest::newRow("home is international") << "fr_FR" << 0 << true << "https://www.zyxlabs.com/intl/redirect/rq/zyx_home";
    QTest::newRow("not localized") << "ja_JP" << 7 << false << "https://www.zyxlabs.com/intl/redirect/rq/modules";
    QTest::newRow("no country") << "C" << 6 << true << "https://www.zyxlabs.com/c/redirect/rq/help";
    // A kind without a page still gives the host and country part, and the address ends after
    // "rq/".
    QTest::newRow("unknown kind") << "fr_FR" << 8 << true << "https://www.zyxlabs.com/fr/redirect/rq/";
}

void tst_WebLinksAndVersions::redirectLinks()
{
    QFETCH(QString, locale);
    QFETCH(int, kind);
    QFETCH(bool, localized);
    QFETCH(QString, address);
    // Holds the default locale of the moment. It is put back before the comparison, because a
    // failing QCOMPARE returns at once and would leave the row's locale set for later tests.
    const QLocale saved;
    QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
    const QString got = CRedirectionLinks::get(static_cast<CRedirectionLinks::zyxLinkType>(kind), localized);
    QLocale::setDefault(saved);
    // "C" names no country: the whole name, lower case.
    QCOMPARE(got, address);

    // The host is a setting.
    ZYX_zox2::setSettingsValue(QStringLiteral("RedirectLinks/BaseAddress"), QStringLiteral("http://127.0.0.1:8080/"));
    QVERIFY(CRedirectionLinks::get(CRedirectionLinks::LinkHome, false).startsWith(QLatin1String("http://127.0.0.1:8080/intl/")));
    // The setting would outlast this row, and the next one expects the usual host again.
    ZYX_zox2::CSettings().remove(QStringLiteral("RedirectLinks/BaseAddress"));
}

void tst_WebLinksAndVersions::runningApplicationVersion()
{
    QVERIFY(!UtilsDll::currentProcessName().isEmpty());
    // A running program in a bundle: <bundle>/Contents/MacOS/<program>, <bundle>/Contents/Info.plist.
    QTemporaryDir dir;
    const QString macos = dir.filePath(QStringLiteral("Host Program.app/Contents/MacOS"));
    QVERIFY(QDir().mkpath(macos));
    const QString program = macos + QStringLiteral("/zyxhostprobe");
    // A copy under its own name gives a process that the lookup by name can't confuse with
    // another. If no "sleep" is found, the copy fails and the test ends here.
    QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
    QFile plist(dir.filePath(QStringLiteral("Host Program.app/Contents/Info.plist")));
    QVERIFY(plist.open(QIODevice::WriteOnly));
    plist.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleVersion</key>"
                "<string>7.3.1</string></dict></plist>");
    // Closing writes out the buffered text, so the lookup below reads a complete plist.
    plist.close();
    QProcess host;
    host.start(program, {QStringLiteral("30")});
    QVERIFY(host.waitForStarted());

    QCOMPARE(UtilsDll::binaryFileVersionByProcessName("CFBundleVersion", "zyxhostprobe").toString(), QStringLiteral("7.3.1"));
    // An absent key, a null key, a program that isn't running and a null program name all have to
    // give the same empty version.
    for (const UtilsDll::BinaryVersion& empty :
         {UtilsDll::binaryFileVersionByProcessName("CFBundleShortVersionString", "zyxhostprobe"),
          UtilsDll::binaryFileVersionByProcessName(nullptr, "zyxhostprobe"),
          UtilsDll::binaryFileVersionByProcessName("CFBundleVersion", "zyxnosuchprogram"),
          UtilsDll::binaryFileVersionByProcessName("CFBundleVersion", nullptr)}) {
        QVERIFY(empty.versionText.isEmpty());
        QCOMPARE(empty.major + empty.minor + empty.build + empty.revision, 0);
    }
    host.kill();
    host.waitForFinished();
}

void tst_WebLinksAndVersions::versionText()
{
    UtilsDll::BinaryVersion numbers;
    numbers.major = 6;
    numbers.build = 2;
    QCOMPARE(numbers.toString(), QStringLiteral("6.0.2.0"));
    // toString also keeps the text it built from the four numbers in versionText.
    QCOMPARE(numbers.versionText, QStringLiteral("6.0.2.0"));
    QCOMPARE(UtilsDll::BinaryVersion().toString(), QString());
}

// Gives the test class, which is local to this source file, to a runner as a plain QObject. It has
// no parent, so the caller owns it.
QObject* createWebLinksAndVersionsTest()
{
    return new tst_WebLinksAndVersions;
}

#include "tst_webLinksAndVersions.moc"
