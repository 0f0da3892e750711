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
#include <QScreen>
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
            QPoint offCentre;
        };
        QList<Shown> shown;
        // The window gets its place and size from the window manager only after it is shown, when the
        // message may already be there: the window's geometry is changed under the shown message, as the
        // window manager's maximising does, and the message is read once the window has its new geometry.
        bool reading = false;
        CDialogAnswerer answers([&shown, &reading](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box || !mainWindow())
                return false;
            // The answerer looks again while the window takes its geometry: this message is being read.
            if (reading)
                return true;
            reading = true;
            const QRect screen = mainWindow()->screen()->availableGeometry();
            const QRect placed(screen.topLeft() + QPoint(60, 40), screen.size() - QSize(240, 120));
            mainWindow()->setGeometry(placed);
            // The platform may place the window a little otherwise (its frame): the wait only lets the move
            // and resize reach the window; where the message stands is judged against where the window is.
            static_cast<void>(QTest::qWaitFor([&] { return mainWindow()->geometry() == placed; }, 5000));
            QTest::qWait(50);
            shown << Shown{box->text(), box->parentWidget(), mainWindow()->isVisible(),
                           box->frameGeometry().center() - mainWindow()->frameGeometry().center()};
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
        // Centred over the window where it stands now, not where it stood when the message came.
        QVERIFY2(shown.front().offCentre.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1, %2 px off the window's centre").arg(shown.front().offCentre.x()).arg(shown.front().offCentre.y())));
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
