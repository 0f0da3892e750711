#include "tst_caf.h"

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
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    manager->onImageOpened(ZyxImagePtr(
        new CZyxImageProxy(Zyx::LoadInfoImage(photo.toStdString(), -1, options, &status), true, false, QString())));
    return manager;
}

bool signExif(const QString& path, const char* key, const std::string& value)
{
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
    QVERIFY(QFile::exists(builtInDatabasePath()));
}

int runCafDatabaseCheckTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestCaf test;
    return QTest::qExec(&test, argc, argv) + runCafDatabaseCheckTests(argc, argv);
}
