/*
 * Takes the main window through a user's steps and reports each one as true or false, so that a
 * test can stop at the first that fails. A step that meets a dialog queues its answer first, then
 * acts on the window; several then wait for the answer to be used and the window to go idle. The
 * test files are written once, while init runs before each case and uses applyOpenTool and
 * discardPicture to get back to a window without a picture.
 */
#include "documentWindowCase.h"

#include "windowTestDriver.h"

#include "IProcessEngine.h"
#include "baseDialogs/messageBox.h"
#include "mainWindow.h"

#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

bool CDocumentWindowCase::openThroughTheWindow(const QString& file, CDialogAnswerer& answers)
{
    // Queued before the click, so that the answer is ready when the file dialog appears. The chain
    // below stops at the first step that fails.
    answers.plan(CDialogAnswerer::typePath(file));
    return clickToolBar(mainWindow()->form().actionToolBarOpen) && waitUntil([&] { return answers.done(); }) && waitForIdleWindow();
}

QString CDocumentWindowCase::folderFor(const QString& name) const
{
    const QString folder = path(name);
    QDir().mkpath(folder);
    // Set explicitly to rwxr-xr-x, whatever the umask: others may enter and read the folder, but
    // only its owner may write there.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return folder;
}

bool CDocumentWindowCase::saveThroughTheMenu(CDialogAnswerer& answers)
{
    answers.plan(CDialogAnswerer::acceptOptions());
    // Returns once the command is chosen, without waiting for the planned answer or the idle
    // window; the caller does that.
    return chooseFromMenu(mainWindow()->form().action_Save);
}

bool CDocumentWindowCase::discardPicture(CDialogAnswerer& answers)
{
    // Only a changed picture gets an answer planned, as the wait below lasts until the planned
    // answers are used up.
    if (mainWindow()->isPictureChanged())
        answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
    ZYX_CHECK(closeImage());
    ZYX_CHECK2(waitUntil([&] { return answers.done(); }), "the close's question was not answered");
    ZYX_CHECK(waitForIdleWindow());
    ZYX_CHECK2(!engine()->isPictureLoaded(), "the picture is still open");
    return true;
}

bool CDocumentWindowCase::dropOnWindow(const QString& file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint where = mainWindow()->rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event and its data can live on the stack. The
    // drop follows only if the window accepted the drag.
    QApplication::sendEvent(mainWindow(), &enter);
    ZYX_CHECK2(enter.isAccepted(), qPrintable(file));
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainWindow(), &drop);
    // True means the drop was delivered, not that the picture has loaded.
    return true;
}

bool CDocumentWindowCase::showsStartPage() const
{
    const Ui_MainWindow& form = mainWindow()->form();
    return form.stackedWidget->currentWidget()->objectName() == QLatin1String("recentFilesPage")
        && !form.actionViewSingle->isEnabled() && !form.actionViewDouble->isEnabled();
}

bool CDocumentWindowCase::applyOpenTool()
{
    QWidget* pane = mainWindow()->form().correctionToolPane;
    // No open tool counts as success, so callers need not ask first.
    if (!pane->isVisible())
        return true;
    auto* apply = pane->findChild<QPushButton*>(QStringLiteral("applyButton"));
    ZYX_CHECK(apply);
    QTest::mouseClick(apply, Qt::LeftButton);
    ZYX_CHECK2(waitUntil([&] { return !pane->isVisible(); }), "the tool's pane stays after Apply");
    ZYX_CHECK(waitForIdleWindow());
    return true;
}

bool CDocumentWindowCase::touchDistortion(int strength)
{
    QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("DistortionSettings"));
    ZYX_CHECK(palette);
    auto* manual = palette->findChild<QToolButton*>(QStringLiteral("manualDistortion"));
    ZYX_CHECK(manual);
    // Clicked only when unchecked, as another click might switch the manual mode off again.
    if (!manual->isChecked()) {
        QTest::mouseClick(manual, Qt::LeftButton);
        ZYX_CHECK(waitForIdleWindow());
    }
    QTest::mouseClick(palette->findChild<QToolButton*>(QStringLiteral("toolButtonBarrel")), Qt::LeftButton);
    ZYX_CHECK(waitForIdleWindow());
    QWidget* intensity = palette->findChild<QWidget*>(QStringLiteral("manualDistorsionIntensity"));
    ZYX_CHECK(intensity);
    auto* text = intensity->findChild<QLineEdit*>();
    ZYX_CHECK(text);
    // Selected so that the typed number replaces the old one: 25 must not join a 40 already there.
    // Return then commits it.
    text->selectAll();
    QTest::keyClicks(text, QString::number(strength));
    QTest::keyClick(text, Qt::Key_Return);
    ZYX_CHECK(waitForIdleWindow());
    return true;
}

bool CDocumentWindowCase::changePicture()
{
    // Gives 40 on the first call, then 25, then 40 again. The value carries over between cases, so
    // two calls in a row never ask for the same strength.
    m_strength = m_strength == 40 ? 25 : 40;
    ZYX_CHECK(touchDistortion(m_strength));
    // A touched distortion control makes the crop tool current while the crop is on; an open tool holds
    // Save and Close, so the user applies it with the pane's Apply button.
    ZYX_CHECK(applyOpenTool());
    ZYX_CHECK2(mainWindow()->isPictureChanged(), "the correction left the picture unchanged");
    return true;
}

void CDocumentWindowCase::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photo = path(QStringLiteral("facade.jpg"));
    std::string error;
    const cv::Mat facade = zyxsamplegen::renderFacade(zyxsamplegen::FacadeOptions());
    QVERIFY2(zyxsamplegen::writeJpegWithExif(m_photo.toStdString(), facade, zyxsamplegen::ExifFields(), 90, &error),
             error.c_str());
    m_progressive = path(QStringLiteral("facade-progressive.jpg"));
    QVERIFY2(zyxsamplegen::writeJpegWithExif(m_progressive.toStdString(), facade, zyxsamplegen::ExifFields(), 90,
                                              &error, true),
             error.c_str());
    m_progressiveFullColour = path(QStringLiteral("facade-progressive-444.jpg"));
    QVERIFY2(zyxsamplegen::writeJpegWithExif(m_progressiveFullColour.toStdString(), facade, zyxsamplegen::ExifFields(),
                                              90, &error, true, false),
             error.c_str());
    m_portrait = path(QStringLiteral("facade-portrait.jpg"));
    zyxsamplegen::ExifFields turned;
    // EXIF orientation 6: the stored pixels stay as they are, and a reader turns them 90 degrees
    // clockwise for display.
    turned.orientation = 6;
    QVERIFY2(zyxsamplegen::writeJpegWithExif(m_portrait.toStdString(), facade, turned, 90, &error), error.c_str());
    m_deepTiff = path(QStringLiteral("facade-16bit.tif"));
    cv::Mat deep;
    // Spreads 8-bit values over the whole 16-bit range: 255 * 257 = 65535, and 0 stays 0.
    facade.convertTo(deep, CV_16UC3, 257.0);
    QVERIFY(cv::imwrite(m_deepTiff.toStdString(), deep, {cv::IMWRITE_TIFF_COMPRESSION, 5}));
    // The permission cases act as an ordinary user, who must reach the files.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
    QVERIFY(mainWindow());
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
}

void CDocumentWindowCase::init()
{
    note(QStringLiteral("case %1(%2)").arg(QLatin1String(QTest::currentTestFunction()),
                                           QLatin1String(QTest::currentDataTag())));
    // Closing one popup can uncover another, so this repeats, but at most five times, lest a popup
    // that stays open hang the run.
    for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) {
        QApplication::activePopupWidget()->close();
        QTest::qWait(20);
    }
    QVERIFY(waitForIdleWindow());
    // Comes before the discard because an open tool holds Close.
    QVERIFY(applyOpenTool());
    if (engine()->isPictureLoaded()) {
        CDialogAnswerer answers;
        QVERIFY(discardPicture(answers));
    }
}
