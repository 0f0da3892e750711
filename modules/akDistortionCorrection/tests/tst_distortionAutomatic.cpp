// The automatic distortion correction over the real calibration-module manager and the built-in
// database: a photograph whose EXIF data name a calibrated camera and lens is corrected by that lens's
// model, at its focal length, exactly as the model's formula says.

#include "CSettingsWidget.h"
#include "DistortionCorrection.h"
#include "DistortionSettings.h"
#include "cafModulesManager.h"
#include "baseDialogs/messageBox.h"
#include "dialogAnswerer.h"
#include "moduleTestSupport.h"
#include "distortionColumn.h"
#include "paletteTestSupport.h"
#include "testCorrectionModule.h"
#include "testSupport.h"
#include "writeFault.h"

#include "utilsDll/settings.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>
#include <zyxsamplegen/sampleImages.h>

#include <opencv2/core.hpp>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

#include <cmath>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The lens's ptlens model at a focal length, read from its module file and interpolated linearly
// between the calibrated focal lengths around it.
bool modelAt(const QString& moduleFile, double focal, double* a, double* b, double* c)
{
    Zyx::CalibrationModule module(QFile::encodeName(moduleFile).toStdString());
    if (!module.Load())
        return false;
    const auto& list = module.GetDistortions();
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const auto &lo = list[i], &hi = list[i + 1];
        if (focal < lo.focal || focal > hi.focal || lo.model != "ptlens" || hi.model != "ptlens")
            continue;
        const double t = (focal - lo.focal) / (hi.focal - lo.focal);
        *a = lo.a + t * (hi.a - lo.a);
        *b = lo.b + t * (hi.b - lo.b);
        *c = lo.c + t * (hi.c - lo.c);
        return true;
    }
    return false;
}

// Sets or clears the file's immutable flag (as chattr does); false where that cannot be done (it takes the
// superuser and a file system that keeps the flag).
bool setImmutable(const QString& path, bool immutable)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// The file's bytes; none when it cannot be read.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDistortionAutomatic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ZYX_zox2::CSettings().clear();
        QDir(cafModulesFolder()).removeRecursively();
        QVERIFY(CAFModulesManager::initialize());
        CAFModulesManager::instance()->setProcessEngine(engine());
        // The selection dialog chooses the first module when it is installed.
        CAFModulesManager::setModulesDialogRunner([this](const QStringList& ids, QString* chosen, QWidget*) {
            m_offered = ids;
            if (!ids.isEmpty() && installedModuleNames().contains(ids.first()))
                *chosen = ids.first();
            return chosen->isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
        QVERIFY(m_column.show());
        m_palette = m_column.palette();
        // Registers the engine and the host with the undo controller.
        QVERIFY(openTestPicture(m_folder.path()));
    }

    void lensModelCorrectsTheImage_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<double>("focal");
        QTest::addColumn<int>("focal35");
        QTest::addColumn<double>("normRadius"); // pixels for the model's radius 1
        // Half the shorter side on the full-frame sensor the lens was calibrated on; an APS-C body
        // shows the inner part of that circle, so the same radius covers more of its pixels.
        QTest::newRow("calibrated focal length") << "Canon EOS 5D Mark III" << 50.0 << 50 << 1000.0;
        QTest::newRow("between two calibrations") << "Canon EOS 5D Mark III" << 40.0 << 40 << 1000.0;
        QTest::newRow("smaller sensor") << "Canon EOS 600D" << 40.0 << 64 << 1600.0;
    }

    void lensModelCorrectsTheImage()
    {
        QFETCH(QString, model);
        QFETCH(double, focal);
        QFETCH(int, focal35);
        QFETCH(double, normRadius);
        const cv::Size size(3000, 2000);
        openPhotograph(size, model, focal, focal35);
        CAFModulesManager* manager = CAFModulesManager::instance();
        QVERIFY(manager->isCalibrationModuleAvailable());
        QCOMPARE(manager->matchingModuleIds(), QStringList{"C15515a_000"});
        QVERIFY(manager->hasOriginalExif());

        auto* automatic = child<QToolButton>(m_palette, "autoDistortion");
        QTest::mouseClick(automatic, Qt::LeftButton);
        QVERIFY(automatic->isChecked());
        QCOMPARE(m_offered, QStringList{"C15515a_000"});
        QVERIFY(manager->calibrationModule());
        QCOMPARE(manager->arbitraryModuleName(), QString("C15515a_000"));
        // A name that would leave the modules folder loads nothing and takes no module's place.
        manager->loadArbitraryModule("../Modules/C15515a_000");
        QCOMPARE(manager->arbitraryModuleName(), QString("C15515a_000"));
        QCOMPARE(engineEntry("DistortionType"), QString("\"Auto\""));
        QCOMPARE(child<QLabel>(m_palette, "lbLensInfo")->toolTip().trimmed().isEmpty()
                     ? child<QLabel>(m_palette, "lbLensInfo")->text()
                     : child<QLabel>(m_palette, "lbLensInfo")->toolTip().trimmed(),
                 QString("Canon EF 24-105mm f/4L IS USM"));
        QVERIFY(waitForIdle(*engine()));

        // The engine's map from the corrected picture back to the photograph is the model's formula.
        double a = 0, b = 0, c = 0;
        QVERIFY(modelAt(cafModulesFolder() + "C15515a_000.caf", focal, &a, &b, &c));
        const QPointF inputCentre(size.width / 2.0, size.height / 2.0);
        const QPointF outputCentre = engine()->mapPoint(inputCentre, PointMappingMode::InputToResult);
        QVector<QPointF> points;
        for (double x : {-1400.0, -700.0, 0.0, 350.0, 1300.0})
            for (double y : {-900.0, -300.0, 0.0, 450.0, 950.0})
                points.append(outputCentre + QPointF(x, y));
        const QVector<QPointF> sources = engine()->mapPoints(points, PointMappingMode::ResultToInput);
        QCOMPARE(sources.size(), points.size());
        double worst = 0;
        for (int i = 0; i < points.size(); ++i) {
            const QPointF u = points[i] - outputCentre;
            const double p = std::hypot(u.x(), u.y()) / normRadius;
            const double scale = a * p * p * p + b * p * p + c * p + 1.0 - a - b - c;
            const QPointF expected = inputCentre + u * scale;
            worst = std::max(worst, std::hypot(sources[i].x() - expected.x(), sources[i].y() - expected.y()));
        }
        QVERIFY2(worst <= 0.05, qPrintable(QString::number(worst)));
        // The correction moves the corners: the test would not tell a missing one.
        const QPointF corner = points.first() - outputCentre;
        QVERIFY(std::hypot(corner.x(), corner.y()) * std::abs(a + b + c) > 1.0);

        QTest::mouseClick(automatic, Qt::LeftButton);
        manager->unloadCalibrationModule();
    }

    // The panel's delete button removes the chosen module's file; undo brings file and correction back.
    void deleteButtonRemovesTheModule()
    {
        CAFModulesManager* manager = CAFModulesManager::instance();
        auto* automatic = moduleChosenAutomatically();
        QVERIFY(manager->calibrationModule());
        const QString file = cafModulesFolder() + "C15515a_000.caf";
        const QByteArray bytes = fileContents(file);
        auto* remove = child<QPushButton>(m_column.widget(), "additionalHeaderControl");
        QVERIFY(remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(!QFile::exists(file));
        QVERIFY(!manager->calibrationModule());
        QVERIFY(manager->arbitraryModuleName().isEmpty());
        QVERIFY(!automatic->isChecked());
        QCOMPARE(engineEntry("DistortionType"), QString());

        undo()->undo();
        QFile restored(file);
        QVERIFY(restored.open(QIODevice::ReadOnly));
        QCOMPARE(restored.readAll(), bytes);
        QVERIFY(manager->calibrationModule());
        QCOMPARE(manager->arbitraryModuleName(), QString("C15515a_000"));
        QCOMPARE(engineEntry("DistortionType"), QString("\"Auto\""));
        QVERIFY(automatic->isChecked());
    }

    // A deletion that would be for good (the module cannot be copied for undo: the copy's place is taken, or
    // no private folder for the copies can be made) or that would show the module gone while its file stays
    // (made immutable, as an administrator may) is refused and the user told why; the module stays, in use,
    // and no undo step is recorded. An empty obstacle stands for the immutable file.
    void aDeletionThatCannotBeDoneIsRefused_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        const QString noCopy =
            "The Zyx Optical Module was not deleted, because no copy of it could be kept to undo the deletion.";
        QTest::newRow("the copy's place taken by a folder") << ".backups/C15515a_000.caf/" << noCopy;
        QTest::newRow("no folder for the copies") << ".backups" << noCopy;
        QTest::newRow("the module file immutable")
            << QString() << "The Zyx Optical Module was not deleted, because its file could not be removed.";
    }

    void aDeletionThatCannotBeDoneIsRefused()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        CAFModulesManager* manager = CAFModulesManager::instance();
        auto* automatic = moduleChosenAutomatically();
        QVERIFY(manager->calibrationModule());
        const QString file = cafModulesFolder() + "C15515a_000.caf";
        const QByteArray bytes = fileContents(file);
        QVERIFY(!bytes.isEmpty());
        const QString copies = cafModulesFolder() + ".backups";
        const QString blocked = cafModulesFolder() + obstacle;
        if (obstacle.isEmpty()) {
            if (!setImmutable(file, true))
                QSKIP("the module file cannot be made immutable here (it takes the superuser and a file system that "
                      "keeps the flag)");
        } else {
            QDir(copies).removeRecursively();
            if (obstacle.endsWith('/'))
                QVERIFY(QDir().mkpath(blocked + "inside"));
            else
                QVERIFY(QFile(blocked).open(QIODevice::WriteOnly));
        }
        const auto clearObstacle = [&] {
            if (obstacle.isEmpty())
                return setImmutable(file, false);
            QFile::remove(blocked);
            QDir(copies).removeRecursively();
            return true;
        };
        auto release = qScopeGuard(clearObstacle);
        const int steps = undo()->undoStack()->count();
        const QString lastStep = undo()->lastCommandText();

        // The message is shown as on a display, and read and closed as a user does.
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
        CDialogAnswerer answerer;
        auto* remove = child<QPushButton>(m_column.widget(), "additionalHeaderControl");
        QVERIFY(remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        const QStringList told = answerer.texts();
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(false);
        release.dismiss();
        QVERIFY(clearObstacle());

        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(reason), qPrintable(told.first()));
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
        QCOMPARE(manager->arbitraryModuleName(), QString("C15515a_000"));
        QVERIFY(manager->calibrationModule());
        QVERIFY(automatic->isChecked());
        QCOMPARE(engineEntry("DistortionType"), QString("\"Auto\""));
        QVERIFY(remove->isEnabled());
        QCOMPARE(undo()->undoStack()->count(), steps);
        QCOMPARE(undo()->lastCommandText(), lastStep);

        QTest::mouseClick(automatic, Qt::LeftButton);
        manager->unloadCalibrationModule();
    }

    // The copy that undo would bring the module back from, made when the user deletes the module, under
    // each of the one writer's faults: the deletion is refused and the user told why, the module stays in
    // use, and no copy is left in the folder of the copies.
    void writerFailsWhole_data()
    {
        addWriteFaultRows("copyToFreeName");
    }

    void writerFailsWhole()
    {
        QFETCH(QString, fault);
        CAFModulesManager* manager = CAFModulesManager::instance();
        auto* automatic = moduleChosenAutomatically();
        QVERIFY(manager->calibrationModule());
        const QString file = cafModulesFolder() + "C15515a_000.caf";
        const QByteArray bytes = fileContents(file);
        QVERIFY(!bytes.isEmpty());
        const int steps = undo()->undoStack()->count();
        auto* remove = child<QPushButton>(m_column.widget(), "additionalHeaderControl");
        QVERIFY(remove->isEnabled());
        QStringList told;
        {
            const WriteFault faulted(fault, "*/Modules/.backups/C15515a_000.caf");
            ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
            CDialogAnswerer answerer;
            QTest::mouseClick(remove, Qt::LeftButton);
            told = answerer.texts();
            ZYX_zox2::CMessageBox::setShowWithoutDisplay(false);
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("The Zyx Optical Module was not deleted, because no copy of it could be kept "
                                         "to undo the deletion.\n\n"),
                 qPrintable(told.first()));
        QCOMPARE(fileContents(file), bytes);
        QVERIFY(manager->calibrationModule());
        QCOMPARE(undo()->undoStack()->count(), steps);
        QCOMPARE(copiesLeftIn(cafModulesFolder() + ".backups"), QStringList());
        QVERIFY(!QFile::exists(cafModulesFolder() + ".backups/C15515a_000.caf"));

        QTest::mouseClick(automatic, Qt::LeftButton);
        manager->unloadCalibrationModule();
    }

private:
    // A photograph of the lens whose module the deletion tests remove, its module chosen with the palette's
    // automatic button, which is returned.
    QToolButton* moduleChosenAutomatically()
    {
        openPhotograph(cv::Size(1500, 1000), "Canon EOS 5D Mark III", 50.0, 50);
        auto* automatic = child<QToolButton>(m_palette, "autoDistortion");
        QTest::mouseClick(automatic, Qt::LeftButton);
        return automatic;
    }

    // A photograph of the size whose EXIF data name the camera and the lens, opened as the window does.
    void openPhotograph(const cv::Size& size, const QString& model, double focal, int focal35)
    {
        const QString photo = QDir(m_folder.path()).filePath(QString("lens-%1.jpg").arg(++m_photos));
        std::string error;
        const zyxsamplegen::ExifFields exif =
            zyxsamplegen::cameraOriginalExif("Canon", model.toStdString(), "EF24-105mm f/4L IS USM", focal, focal35);
        QVERIFY2(zyxsamplegen::writeJpegWithExif(photo.toStdString(), cv::Mat(size, CV_8UC3, cv::Scalar(120, 140, 160)),
                                                 exif, 90, &error),
                 error.c_str());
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
    QStringList m_offered;
};

ZYX_MODULE_TEST_MAIN(TestDistortionAutomatic)
#include "tst_distortionAutomatic.moc"
