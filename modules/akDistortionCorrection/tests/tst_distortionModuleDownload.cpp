// A calibration module that the program does not bring along, as the user gets it: the palette asks for
// a download, the selection dialog offers the lens by name, the module comes from a real server on
// 127.0.0.1 and corrects the open picture at once; after a restart it is found without any server.

#include "CSettingsWidget.h"
#include "CafDialog.h"
#include "CorrectionInfoWidget.h"
#include "DistortionCorrection.h"
#include "DistortionSettings.h"
#include "cafModulesManager.h"
#include "cafTestData.h"
#include "calibrationDialogs.h"
#include "moduleDownload.h"
#include "moduleTestSupport.h"
#include "dialogAnswerer.h"
#include "distortionColumn.h"
#include "paletteTestSupport.h"
#include "testCorrectionModule.h"
#include "testHttpServer.h"
#include "testSupport.h"

#include "utilsDll/settings.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>
#include <zyxsamplegen/sampleImages.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// A module number the program does not ship, so the installed set lacks it.
const QString kModule = QStringLiteral("C999990a_000");

} // namespace

class TestDistortionModuleDownload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ZYX_zox2::CSettings().clear();
        // No database check here.
        ZYX_zox2::setSettingsValue("CafListLastCheckUpdateTime", QDateTime::currentDateTime().toString(Qt::ISODate));
        QDir(cafModulesFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(cafModulesFolder()));
        // A database that knows a lens whose module comes with no installation.
        QVERIFY(writeCafTestDatabase(cafModulesFolder() + cafDatabaseFileName(), "10.0.0.1",
                                     {{kModule, "Zyx", "Test Camera", "Test Lens 24-70mm"}}));
        QVERIFY(CAFModulesManager::initialize());
        CAFModulesManager::instance()->setProcessEngine(engine());
        registerCalibrationDialogs();
        QVERIFY(m_column.show());
        m_palette = m_column.palette();
        QVERIFY(openTestPicture(m_folder.path()));
    }

    void downloadedModuleIsApplied()
    {
        auto* server = new CTestHttpServer;
        QVERIFY(server->listen());
        ZYX_zox2::setSettingsValue(g_cafModuleServerKey, server->url(QString()).toString());
        CTestHttpServer::Response module;
        module.body = cafTestModuleData(kModule);
        const QByteArray path = "/Modules/" + kModule.toLatin1() + ".caf";
        server->setResponse(path, module);

        openPhotograph();
        auto* info = child<CorrectionInfoWidget>(m_palette, "distortionInfoWidget");
        QVERIFY(info->isVisible());
        QCOMPARE(info->message(), QString("A Zyx Optical Module must be downloaded for this image."));

        // The selection dialog: its rows noted, then OK.
        int shown = 0;
        QStringList rows;
        CDialogAnswerer answerer([&shown, &rows](QWidget* widget) {
            auto* dialog = qobject_cast<CCafDialog*>(widget);
            if (!dialog)
                return false;
            ++shown;
            for (int row = 0; row < dialog->cafCount(); ++row)
                rows << dialog->cafName(row);
            QTest::mouseClick(dialog->findChild<QPushButton*>("pushButton"), Qt::LeftButton);
            return true;
        });
        auto* automatic = child<QToolButton>(m_palette, "autoDistortion");
        QTest::mouseClick(automatic, Qt::LeftButton);
        QCOMPARE(shown, 1);
        // The row names the lens, not a code.
        QVERIFY2(rows.value(0).contains("Test Lens 24-70mm"), qPrintable(rows.join(" | ")));
        QCOMPARE(server->requestCount(path), 1);
        QVERIFY(QFile::exists(cafModulesFolder() + kModule + ".caf"));
        verifyApplied();
        QVERIFY(!info->isVisible());
        // The user's own download is a file the user may delete from the panel's header.
        QVERIFY(child<QPushButton>(m_column.widget(), "additionalHeaderControl")->isEnabled());

        // A restart with the server gone: the module is found and applied without a dialog.
        QTest::mouseClick(automatic, Qt::LeftButton);
        QVERIFY(!automatic->isChecked());
        delete server;
        CAFModulesManager::release();
        QVERIFY(CAFModulesManager::initialize());
        openPhotograph();
        QVERIFY(!info->isVisible());
        QTest::mouseClick(automatic, Qt::LeftButton);
        QCOMPARE(shown, 1);
        verifyApplied();
    }

private:
    void verifyApplied()
    {
        CAFModulesManager* manager = CAFModulesManager::instance();
        QVERIFY(manager->calibrationModule());
        QCOMPARE(QString::fromStdString(manager->calibrationModule()->GetModuleID()), kModule);
        QVERIFY(child<QToolButton>(m_palette, "autoDistortion")->isChecked());
        QCOMPARE(engineEntry("DistortionType"), QString("\"Auto\""));
        QCOMPARE(child<QLabel>(m_palette, "lbLensInfo")->text(), QString("Test Lens 24-70mm"));
        QVERIFY(waitForIdle(*engine()));
        // The module bends the picture: a corner moves towards or away from the centre.
        const QPointF centre(750, 500), corner(50, 50);
        const QPointF mappedCentre = engine()->mapPoint(centre, PointMappingMode::InputToResult);
        const QPointF mappedCorner = engine()->mapPoint(corner, PointMappingMode::InputToResult);
        const double ratio = QLineF(mappedCentre, mappedCorner).length() / QLineF(centre, corner).length();
        QVERIFY2(std::abs(ratio - 1.0) > 0.01, qPrintable(QString::number(ratio)));
    }

    // A photograph as the test camera wrote it with the test lens at 35 mm, opened as the window does.
    void openPhotograph()
    {
        const QString photo = QDir(m_folder.path()).filePath(QString("test-camera-%1.jpg").arg(++m_photos));
        zyxsamplegen::ExifFields exif;
        exif.make = "Zyx";
        exif.model = "Test Camera";
        exif.focalLength = 35;
        exif.focalLengthIn35mmFilm = 35;
        exif.software = "Firmware 1.0";
        std::string error;
        QVERIFY2(zyxsamplegen::writeJpegWithExif(photo.toStdString(), zyxsamplegen::renderGrid(1500, 1000, 100),
                                                 exif, 90, &error),
                 error.c_str());
        // As the window does: the engine lets the picture go before the palettes are reset.
        engine()->resetBeforeOpen();
        host()->resetBeforeImageOpen();
        QVERIFY(openAsMainWindowDoes(*engine(), photo));
        QVERIFY(waitForIdle(*engine()));
        emit host()->correctionOrModuleStateIsChanged();
        undo()->resetUndoStack();
        undo()->createUndoCommand("Image is opened");
    }

    int m_photos = 0;
    QTemporaryDir m_folder;
    CDistortionColumn m_column;
    CDistortionSettings* m_palette = nullptr;
};

ZYX_MODULE_TEST_MAIN(TestDistortionModuleDownload)
#include "tst_distortionModuleDownload.moc"
