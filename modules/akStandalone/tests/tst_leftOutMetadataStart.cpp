// A start of the program with a picture whose metadata its open leaves out (the checking program ends
// without a verdict), in one language (ZYX_TEST_LANGUAGE, a stored language number; English without it),
// the picture handed over as the desktop hands it to a starting program: the message comes over the main
// window once the window shows, as an open's does, in the language's own words.

#include "dialogAnswerer.h"
#include "windowTestDriver.h"
#include "windowTestFiles.h"

#include "application.h"
#include "applicationCrashWatcher.h"
#include "baseDialogs/messageBox.h"
#include "mainWindow.h"
#include "utilsDll/settings.h"

#include <zyxsamplegen/sampleImages.h>

#include <QFileOpenEvent>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestLeftOutMetadataStart : public QObject
{
    Q_OBJECT

private slots:
    void messageComesOverTheShownWindow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = dir.filePath(QStringLiteral("facade.jpg"));
        std::string error;
        QVERIFY2(zyxsamplegen::writeJpegWithExif(picture.toStdString(),
                                                  zyxsamplegen::renderFacade(zyxsamplegen::FacadeOptions()),
                                                  zyxsamplegen::ExifFields(), 90, &error),
                 error.c_str());
        const CMetadataCheckingProgram checking(QStandardPaths::findExecutable(QStringLiteral("false")));
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
        struct Shown
        {
            QString text;
            QWidget* parent;
            bool overShownWindow;
        };
        QList<Shown> shown;
        CDialogAnswerer answers([&shown](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return false;
            shown << Shown{box->text(), box->parentWidget(), mainWindow() && mainWindow()->isVisible()};
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            return true;
        });
        auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
        QVERIFY(application);
        QCoreApplication::postEvent(application, new QFileOpenEvent(picture));
        CZoh25ApplicationCrashWatcher crashWatcher;
        QCOMPARE(int(application->initialize(&crashWatcher)), int(CBaseApplication::eInitImageOpened));
        QVERIFY(waitUntil([&] { return !shown.isEmpty(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().parent, static_cast<QWidget*>(mainWindow()));
        QVERIFY(shown.front().overShownWindow);
        QCOMPARE(shown.front().text,
                 QCoreApplication::translate("CMainWindow", "The camera data and color profile of this picture were left "
                                                            "out when it was opened. A save will not hold them.")
                     + QStringLiteral("\n\n")
                     + QCoreApplication::translate("CMainWindow", "The camera data in this picture could not be checked "
                                                                  "for safety, so it was not read."));
    }
};

int main(int argc, char** argv)
{
    storeTestLanguage();
    // The test's own arguments are none of the program's.
    int appArgc = 1;
    CApplication application(appArgc, argv);
    ZYX_zox2::setStatisticSent(false);
    TestLeftOutMetadataStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_leftOutMetadataStart.moc"
