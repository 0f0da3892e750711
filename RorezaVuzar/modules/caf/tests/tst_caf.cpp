/*
 * Holds what the calibration module tests share and starts them. The helpers open a photograph in
 * the module manager, sign a file's EXIF data and locate the built-in database; main() creates the
 * application object first and then runs both test classes under it. The first test class begins
 * by clearing the module folder, so its tests do not see modules from an earlier run.
 */
#include "tst_caf.h"

#include "applicationInterface.h"
#include "cafModulesFolder.h"
#include "cafModulesManager.h"
#include "zyximageproxy.h"

#include <ZyxFramework/Image.h>

#include <exiv2/exiv2.hpp>

#include <QDir>
#include <QtTest>

CAFModulesManager* managerWithImage(const QString& photo)
{
    if (!CAFModulesManager::initialize())
        return nullptr;
    CAFModulesManager* manager = CAFModulesManager::instance();
    Zyx::ImageStatus status;
    Zyx::Dictionary options;
    // Modules are matched by EXIF data, so the load has to ask for them.
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    manager->onImageOpened(ZyxImagePtr(
        new CZyxImageProxy(Zyx::LoadInfoImage(photo.toStdString(), -1, options, &status), true, false, QString())));
    return manager;
}

bool signExif(const QString& path, const char* key, const std::string& value)
{
    // exiv2 reports a file it cannot open, read or write by throwing; the caller gets false
    // instead.
    try {
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        image->readMetadata();
        image->exifData()[key] = value;
        image->writeMetadata();
        return true;
    } catch (const Exiv2::Error&) {
        return false;
    }
}

QString builtInDatabasePath()
{
    return qEnvironmentVariable("ZYX_TEST_BINARY_DIR") + QStringLiteral("/caf/CAFList100.db");
}

void TestCaf::initTestCase()
{
    QVERIFY(m_files.isValid());
    // The test's home outlives a run: start without modules.
    QDir(cafModulesFolder()).removeRecursively();
    // A failure in initTestCase() makes Qt Test skip the test functions, so a wrong
    // ZYX_TEST_BINARY_DIR shows up once here and not as a failure of each match.
    QVERIFY(QFile::exists(builtInDatabasePath()));
}

int runCafDatabaseCheckTests(int argc, char** argv);

namespace {

// The application object as the modules meet it in the program: the standalone application, here without
// a window or an engine.
class CafTestApplication : public IApplicationInterface
{
public:
    using IApplicationInterface::IApplicationInterface;

    EApplicationMode applicationMode() const override { return eStandaloneMode; }
    IProcessEngine* processEngine() override { return nullptr; }
    QWidget* mainWindow() const override { return nullptr; }
    QByteArray saveApplicationState() override { return QByteArray(); }
    void restoreApplicationState(const QByteArray&) override {}
    QString hostApplicationName() const override { return QString(); }
    ZYX_zox2::PhotoshopDataStructure* pluginDataStructure() override { return nullptr; }
    QDateTime startDateTime() const override { return QDateTime(); }
    bool isStartedWithFiles() const override { return false; }
    QString previousCrashFlagState() const override { return QString(); }
    bool isEnding() const override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    CafTestApplication app(argc, argv);
    TestCaf test;
    // qExec() returns nonzero when a test fails, so the sum is 0 only when both classes pass. The
    // plus sign evaluates both sides, so a failure in one class does not keep the other from
    // running.
    return QTest::qExec(&test, argc, argv) + runCafDatabaseCheckTests(argc, argv);
}
