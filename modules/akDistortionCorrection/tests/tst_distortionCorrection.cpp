// The distortion module, its palette and its panel in the settings column, driven by real clicks, over
// a calibration-module manager whose answers the test sets; and recorded grids straightened end to end.

#include "CProcessEngine.h"
#include "baseApplication.h"
#include "CSettingsWidget.h"
#include "CSlider.h"
#include "CUndoController.h"
#include "DistortionCorrection.h"
#include "DistortionSettings.h"
#include "LinkPainter.h"
#include "cafModulesFolder.h"
#include "correctionModuleHost.h"
#include "expectedMessages.h"
#include "lineStraightness.h"
#include "distortionColumn.h"
#include "paletteTestSupport.h"
#include "moduleTestSupport.h"
#include "testCafManager.h"
#include "testCorrectionModule.h"
#include "testSupport.h"

#include "utilsDll/settings.h"

#include <zyxsamplegen/lensSamples.h>
#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

#include <cmath>

// Clicks the real palette and panel and checks four things after each action: the engine's
// dictionary entries, the undo stack, the widgets' state and the calls the test's manager
// recorded. All tests share one host, engine, settings column and manager, so the order of the
// slots matters: toolsNeedPicture() has to run while nothing is open, and it then opens the
// picture the later tests work on. From there init() puts the manager's answers and the palettes
// back before each test, and a test that needs other answers sets them and calls newImage() again.
// The activity and restore tests go past the palette and address the module directly. The last
// test opens pictures of its own, bent by a known formula, and measures the saved correction.
class TestDistortionCorrection : public QObject
{
    Q_OBJECT

private slots:
    // Settings are cleared and the test's manager is installed before the column is shown, so the
    // widgets come up with default settings and this manager's answers. The three pointers kept
    // here are used by nearly all tests. The palette is looked up inside the Distortion pane, so a
    // widget of the same name elsewhere in the column cannot be picked up.
    void initTestCase()
    {
        ZYX_zox2::CSettings().clear();
        m_manager = CTestCafManager::install();
        QVERIFY(m_column.show());
        m_module = qobject_cast<CDistortionCorrection*>(host()->module("Distortion")->object());
        m_pane = child<COutsidePanelWidget>(m_column.widget(), "DistortionPane");
        m_palette = child<CDistortionSettings>(m_pane, "DistortionSettings");
    }

    void init()
    {
        // Qt Test runs init() before each test function and each data row. Until a picture is open
        // it must change nothing, because toolsNeedPicture() expects an empty undo stack and
        // newImage() records a step.
        if (!engine()->isPictureLoaded())
            return;
        m_manager->resetAnswers();
        newImage();
    }

    // Without a picture neither tool stays on and nothing is recorded.
    void toolsNeedPicture()
    {
        // Whatever the manager was asked while the column was built is dropped, so the empty list
        // below speaks for the two clicks alone.
        m_manager->calls.clear();
        for (const char* name : {"manualDistortion", "autoDistortion"}) {
            auto* tool = child<QToolButton>(m_palette, name);
            QTest::mouseClick(tool, Qt::LeftButton);
            QVERIFY(!tool->isChecked());
        }
        QCOMPARE(undo()->undoStack()->count(), 0);
        QCOMPARE(m_manager->calls, QStringList());
        // Opened last on purpose: the checks above need the state without a picture, and from here
        // on init() no longer returns early.
        QVERIFY(openTestPicture(m_folder.path()));
    }

    void panelHasDeleteButton()
    {
        auto* remove = child<QPushButton>(m_pane, "additionalHeaderControl");
        QVERIFY(remove->isVisible());
        QVERIFY(remove->toolTip().endsWith("Module "));
        QCOMPARE(child<QLabel>(m_pane, "labelWidgetName")->text(), QString("DISTORTION"));
        // A QPixmap made from a resource path that does not exist is null, without any error, so
        // this is how an icon left out of the resources shows up.
        QVERIFY(!QPixmap(":/icons/distortion/remove-module-hover.png").isNull());
        QVERIFY(!child<QLabel>(m_palette, "lbLensImage")->pixmap(Qt::ReturnByValue).isNull());
    }

    // The manual tool with each type; undo and redo give the engine's dictionary back exactly.
    void manualCorrectionWithTypes()
    {
        auto* manual = child<QToolButton>(m_palette, "manualDistortion");
        QTest::mouseClick(manual, Qt::LeftButton);
        QVERIFY(manual->isChecked());
        QVERIFY(child<QCheckBox>(m_pane, "checkBoxEnabled")->isChecked());
        // The manual tool starts as barrel at half strength. That is why barrel comes last in the
        // list below: clicked first, it would change nothing, while after fisheye each of the
        // three clicks is a real change of type.
        QCOMPARE(engineEntry("DistortionType"), QString("\"Barrel\""));
        QCOMPARE(engineEntry("DistortionIntensity").toDouble(), 0.5);
        QCOMPARE(undo()->lastCommandText(), QString("Activate manual distortion correction"));

        const QList<std::tuple<const char*, QString, QString>> types{
            {"toolButtonPincushion", "\"Pincushion\"", "Activate pincushion distortion"},
            {"toolButtonFishEye", "\"Fisheye\"", "Activate fishEye distortion"},
            {"toolButtonBarrel", "\"Barrel\"", "Activate barrel distortion"}};
        // Holds one dictionary per undo state: index 0 for the manual tool just switched on, then
        // 1 to 3 for the three types.
        QStringList dictionaries{engine()->getAfterDictionary()};
        for (const auto& [name, value, text] : types) {
            auto* button = child<QToolButton>(m_palette, name);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(engineEntry("DistortionType"), value);
            QCOMPARE(undo()->lastCommandText(), text);
            QVERIFY(button->isChecked());
            // The type buttons are found by the start of their object names, at any depth in the
            // palette, and just the clicked one may be checked. Another tool button in the palette
            // whose name starts with toolButton would be held to the same rule.
            for (QToolButton* other : m_palette->findChildren<QToolButton*>(QRegularExpression("^toolButton")))
                QCOMPARE(other->isChecked(), other == button);
            dictionaries << engine()->getAfterDictionary();
        }
        // The current state is index 3, so the first undo has to give index 2 and the third index
        // 0. The redo loop then walks from 1 back to 3. Whole dictionaries are compared, so an
        // entry left behind or lost by a step is noticed even if it is not the type.
        for (int i = dictionaries.size() - 2; i >= 0; --i) {
            undo()->undo();
            QCOMPARE(engine()->getAfterDictionary(), dictionaries.at(i));
        }
        for (int i = 1; i < dictionaries.size(); ++i) {
            undo()->redo();
            QCOMPARE(engine()->getAfterDictionary(), dictionaries.at(i));
        }
        // The redo steps end at barrel, and the palette has to show that after the host announces
        // a change, not only after a click.
        emit host()->correctionOrModuleStateIsChanged();
        QVERIFY(child<QToolButton>(m_palette, "toolButtonBarrel")->isChecked());

        // The intensity goes as a fraction; one undo step for the user's move.
        auto* slider = child<CSlider>(m_palette, "manualDistorsionIntensity");
        // One click on the arrow is one step of the slider's percent scale: 50 becomes 51, and the
        // engine gets 0.51.
        QTest::mouseClick(slider->findChild<QToolButton*>("sliderUpButton"), Qt::LeftButton);
        QCOMPARE(engineEntry("DistortionIntensity").toFloat(), 0.51f);
        QCOMPARE(undo()->lastCommandText(), QString("Slider value changed"));

        QTest::mouseClick(manual, Qt::LeftButton);
        QVERIFY(!manual->isChecked());
        QCOMPARE(engineEntry("DistortionType"), QString());
        QCOMPARE(undo()->lastCommandText(), QString("Apply manual distortion correction"));
    }

    // The automatic tool without a loaded module asks for what is missing; a refusal goes back to the
    // tool that was on, and the box says plainly what the image lacks.
    void automaticWithoutModule_data()
    {
        QTest::addColumn<bool>("originalExif");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("manualBefore");
        // The manager's recorded calls in order, joined by commas, so a row fixes both which
        // questions are asked and their sequence.
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("reason"); // the manager's, quoting the EXIF lens name
        // Known at once for the image: the automatic tool is off and says why.
        QTest::newRow("no module") << true << QStringList() << false << ""
                                   << "No Zyx Optical Module is available to correct this image." << "OK" << QString();
        // The lens name is the photograph's own text: shown as it stands, never read as markup.
        const QString hostileLens = QStringLiteral("The module database has no calibration of the lens "
                                                   "<img src=\"file:///nonexistent/zero.png\"><b>Wide</b> &amp; X.");
        // The expected message is the fixed sentence, a space and the manager's reason unchanged.
        // The tags and the &amp; therefore have to come back character by character.
        QTest::newRow("no module, markup in the lens name")
            << true << QStringList() << false << ""
            << "No Zyx Optical Module is available to correct this image. " + hostileLens << "OK" << hostileLens;
        // A module matches here, but the request for the original image is not met, so the
        // sequence stops before the selection dialog is reached.
        QTest::newRow("not the camera's EXIF") << false << QStringList{"C1"} << false << "request original"
                                               << "The automated distortion correction needs information from the "
                                                  "original image file before it can be applied."
                                               << "Open original image" << QString();
        // With the camera's own EXIF data the sequence goes on to the dialog, which is not
        // accepted in these rows. One id or two makes no difference to the calls, only to the
        // message.
        QTest::newRow("one to download") << true << QStringList{"C1"} << false << "request original,dialog"
                                         << "A Zyx Optical Module must be downloaded for this image."
                                         << "Download module" << QString();
        QTest::newRow("several") << true << QStringList{"C1", "C2"} << false << "request original,dialog"
                                 << "Several possible Zyx Optical Modules are available to correct distortion on "
                                    "this image."
                                 << "Choose module" << QString();
        // When the dialog is refused with the manual tool on, the palette returns to that tool and
        // shows no message, since a correction is still at work.
        QTest::newRow("manual on before") << true << QStringList{"C1"} << true << "request original,dialog"
                                          << QString() << QString() << QString();
    }

    void automaticWithoutModule()
    {
        QFETCH(bool, originalExif);
        QFETCH(QStringList, ids);
        QFETCH(bool, manualBefore);
        QFETCH(QString, calls);
        QFETCH(QString, message);
        QFETCH(QString, link);
        QFETCH(QString, reason);
        Q_UNUSED(link); // the link's text is painted; the message names the situation
        // The answers have to be in place before newImage(), because the palette decides from them
        // at that moment whether the automatic tool is enabled for the image.
        m_manager->originalExif = originalExif;
        m_manager->reason = reason;
        m_manager->ids = ids;
        m_manager->available = !ids.isEmpty();
        newImage();
        auto* manual = child<QToolButton>(m_palette, "manualDistortion");
        auto* automatic = child<QToolButton>(m_palette, "autoDistortion");
        if (manualBefore)
            QTest::mouseClick(manual, Qt::LeftButton);
        // Counted after the manual tool's own click, which records a step. The refused automatic
        // click must add none, even though it switches tools and back.
        const int steps = undo()->undoStack()->count();
        m_manager->calls.clear();
        QTest::mouseClick(automatic, Qt::LeftButton);
        QCOMPARE(m_manager->calls.join(","), calls);
        QVERIFY(!automatic->isChecked());
        QCOMPARE(manual->isChecked(), manualBefore);
        QCOMPARE(child<QWidget>(m_palette, "manualDistortionWidget")->isVisible(), manualBefore);
        QCOMPARE(undo()->undoStack()->count(), steps);
        QCOMPARE(m_palette->isInfoWidgetShown(), !message.isEmpty());
        if (message.isEmpty())
            return;
        // For a row without ids the message is already there from newImage(): the tool is
        // disabled, so the click did nothing and the list of calls stayed empty.
        QCOMPARE(m_palette->infoWidgetMessage(), message);
        // Without a usable module the tool is off for this image, and the message was recorded.
        QCOMPARE(automatic->isEnabled(), !ids.isEmpty());
        QCOMPARE(m_manager->isNoModuleMessageShown(), ids.isEmpty());
    }

    // A module chosen in the dialog switches the automatic tool on; the header button deletes it.
    void automaticWithChosenModuleAndDeletion()
    {
        // Nothing is loaded yet, so the click has to go through the dialog, and dialogAccepts
        // makes that dialog end with a choice.
        m_manager->ids = QStringList{"C15515a_000"};
        m_manager->available = true;
        m_manager->dialogAccepts = true;
        newImage();
        auto* automatic = child<QToolButton>(m_palette, "autoDistortion");
        QTest::mouseClick(automatic, Qt::LeftButton);
        QVERIFY(automatic->isChecked());
        QCOMPARE(engineEntry("DistortionType"), QString("\"Auto\""));
        // The lens model is applied in full, unlike the manual tool, which starts at 0.5.
        QCOMPARE(engineEntry("DistortionIntensity").toDouble(), 1.0);
        QCOMPARE(undo()->lastCommandText(), QString("Activate auto distortion correction"));
        QCOMPARE(child<QLabel>(m_palette, "lbBodyInfo")->text(), QString("Zyx Sample Camera 24"));
        QVERIFY(!m_palette->isInfoWidgetShown());
        auto* remove = child<QPushButton>(m_pane, "additionalHeaderControl");
        QVERIFY(remove->isEnabled());

        // The module's file, which the deletion keeps a copy of for undo.
        const QString file = cafModulesFolder() + "C15515a_000.caf";
        QVERIFY(QDir().mkpath(cafModulesFolder()));
        // Opening the temporary QFile for writing creates an empty file, and its destructor closes
        // it at once. An empty file is enough, as the copy needs something to read but nothing
        // here looks at the content.
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        m_manager->calls.clear();
        QTest::mouseClick(remove, Qt::LeftButton);
        QFile::remove(file);
        // The order is part of the check: the file goes first, then the EXIF data are discarded,
        // and the module is unloaded last.
        QCOMPARE(m_manager->calls, (QStringList{"remove C15515a_000", "discard exif", "unload"}));
        QVERIFY(!automatic->isChecked());
        QCOMPARE(engineEntry("DistortionType"), QString());
        QCOMPARE(undo()->lastCommandText(), QString("Caf module was deleted"));
        QVERIFY(!remove->isEnabled());
    }

    // A restored panel switches the module on only when what it corrected with is still there.
    void panelRestore_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("loadedAtRestore");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("optionsButtonHidden");
        // The last column shows that the options button follows the mode and not the box: it is
        // hidden when the correction stays off, and also in the last row, where the module is on
        // but neither tool was chosen.
        QTest::newRow("automatic, module gone") << "auto" << false << false << true;
        QTest::newRow("automatic, module loaded") << "auto" << true << true << false;
        QTest::newRow("manual, no module") << "manual" << false << true << false;
        QTest::newRow("switched on by its box") << "box" << false << true << true;
    }

    void panelRestore()
    {
        QFETCH(QString, saved);
        QFETCH(bool, loadedAtRestore);
        QFETCH(bool, checked);
        QFETCH(bool, optionsButtonHidden);
        m_manager->ids = QStringList{"C15515a_000"};
        m_manager->available = true;
        newImage();
        // With a module already loaded the click on the automatic tool takes effect directly,
        // without the dialog, which would be refused here.
        m_manager->loaded = saved == "auto";
        auto* box = child<QCheckBox>(m_pane, "checkBoxEnabled");
        if (saved == "box")
            QTest::mouseClick(box, Qt::LeftButton);
        else
            QTest::mouseClick(child<QToolButton>(m_palette, saved == "auto" ? "autoDistortion" : "manualDistortion"),
                              Qt::LeftButton);
        QVERIFY(box->isChecked());
        // The panel's whole tree, its palette included, as undo captures it.
        const QByteArray state = m_pane->serialize();
        // The box is switched off after the state was captured, so a checked box at the end can
        // come only from deserialize(). The manager's answer changes in between, as when a module
        // disappears between saving and restoring.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        m_manager->loaded = loadedAtRestore;
        m_pane->deserialize(state, false, QString());
        QCOMPARE(box->isChecked(), checked);
        QCOMPARE(child<QToolButton>(m_pane, "toolButtonAdditionalOptions")->isHidden(), optionsButtonHidden);
    }

    // The module's answers to the host's activities, and its restore.
    void moduleActivities_data()
    {
        // Each step is an activity, optionally followed by a colon and its argument.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("engineType");
        using M = CDistortionCorrection;
        QTest::newRow("switched on only") << QStringList{"ModuleActivate"} << int(M::None) << int(M::Barrel) << "";
        QTest::newRow("automatic") << QStringList{"SpecificCorrectionActivated:AutoDistortion"} << int(M::Auto)
                                   << int(M::Barrel) << "\"Auto\"";
        // The chosen type is remembered while the automatic mode is on, but the engine keeps
        // "Auto": mode and type are separate, and the type reaches the engine in manual mode only.
        QTest::newRow("type while automatic")
            << QStringList{"SpecificCorrectionActivated:AutoDistortion", "AdditionalControlTouched:FishEye"}
            << int(M::Auto) << int(M::Fisheye) << "\"Auto\"";
        QTest::newRow("manual fisheye")
            << QStringList{"SpecificCorrectionActivated:ManualDistortion", "AdditionalControlTouched:FishEye",
                           "AdditionalControlTouched:slider"}
            << int(M::Manual) << int(M::Fisheye) << "\"Fisheye\"";
        // Switching off clears the mode and leaves the type, so pincushion is still selected after
        // the module is on again. The reset row below differs in just this point: there fisheye
        // goes back to barrel.
        QTest::newRow("off keeps the type")
            << QStringList{"SpecificCorrectionActivated:ManualDistortion", "AdditionalControlTouched:Pincushion",
                           "ModuleDeactivate", "ModuleActivate"}
            << int(M::None) << int(M::Pincushion) << "";
        QTest::newRow("applied") << QStringList{"SpecificCorrectionActivated:ManualDistortion", "CorrectionApplyed"}
                                 << int(M::None) << int(M::Barrel) << "";
        QTest::newRow("reset") << QStringList{"SpecificCorrectionActivated:ManualDistortion",
                                              "AdditionalControlTouched:FishEye", "ModuleReset"}
                               << int(M::None) << int(M::Barrel) << "";
        QTest::newRow("unknown ids change nothing")
            << QStringList{"SpecificCorrectionActivated:ManualDistortion", "SpecificCorrectionActivated:Other",
                           "AdditionalControlTouched:Other"}
            << int(M::Manual) << int(M::Barrel) << "\"Barrel\"";
    }

    void moduleActivities()
    {
        QFETCH(QStringList, steps);
        // The palette sends only its own ids: another one is the sender's fault, shown here on purpose.
        const int unknownIds = steps.filter(":Other").size();
        // Has to be announced before the steps run, with the exact number: the row with unknown
        // ids has two steps ending in ":Other", so two assertions are expected.
        if (unknownIds)
            ZyxTest::expectAssertion("DistortionCorrection.cpp", unknownIds);
        // The first section is the activity and the rest the argument.
        // "AdditionalControlTouched:FishEye" gives the two halves, and "ModuleReset" gives an
        // empty argument.
        for (const QString& step : steps)
            host()->processActionAndNotify("Distortion", step.section(':', 0, 0), step.section(':', 1));
        QFETCH(int, mode);
        QFETCH(int, type);
        QFETCH(QString, engineType);
        QCOMPARE(m_module->selectedDistortionMode(), mode);
        QCOMPARE(m_module->selectedDistortionType(), type);
        QCOMPARE(engineEntry("DistortionType"), engineType);
    }

    // A restored automatic mode needs its calibration module; without it the correction goes off.
    void restoreAutomaticMode()
    {
        host()->processActionAndNotify("Distortion", "SpecificCorrectionActivated", "AutoDistortion");
        const QByteArray automatic = m_module->serialize();
        host()->processActionAndNotify("Distortion", "SpecificCorrectionActivated", "ManualDistortion");
        // The same saved bytes are restored twice, with the module loaded and then without it. The
        // first time the mode changes while the engine still holds the manual entry; the second
        // time the mode falls to None and the engine's entry is removed.
        m_manager->loaded = true;
        m_module->deserialize(automatic, false, QString());
        QCOMPARE(m_module->selectedDistortionMode(), int(CDistortionCorrection::Auto));
        QCOMPARE(engineEntry("DistortionType"), QString("\"Barrel\"")); // nothing sent
        m_manager->loaded = false;
        m_module->deserialize(automatic, false, QString());
        QCOMPARE(m_module->selectedDistortionMode(), int(CDistortionCorrection::None));
        QCOMPARE(engineEntry("DistortionType"), QString());
        // A state without the mode keeps the mode.
        QVariantMap partial{{"selectedDistortionType", int(CDistortionCorrection::Fisheye)}};
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The state is built by hand as a QVariantMap in a stream of version Qt_4_8. The version
        // has to agree with the one deserialize() reads, since the encoding of variants depends on
        // it.
        out.setVersion(QDataStream::Qt_4_8);
        out << partial;
        m_module->deserialize(bytes, false, QString());
        QCOMPARE(m_module->selectedDistortionMode(), int(CDistortionCorrection::None));
        QCOMPARE(m_module->selectedDistortionType(), int(CDistortionCorrection::Fisheye));
    }

    // A grid recorded through each lens form comes out straight in the saved file after the palette's
    // manual correction, with nothing of the picture cut.
    void straightensRecordedGrid_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("intensity");
        QTest::newRow("barrel") << "toolButtonBarrel" << 80;
        QTest::newRow("pincushion") << "toolButtonPincushion" << 60;
        QTest::newRow("fisheye") << "toolButtonFishEye" << 50;
    }

    // Draws a straight grid, bends it with the formula of one lens form, and lets the palette
    // correct it with the same form and intensity. If the engine's formula matches, the lines in
    // the saved file are straight again to within a pixel.
    void straightensRecordedGrid()
    {
        QFETCH(QString, button);
        QFETCH(int, intensity);
        const cv::Size size(3000, 2000);
        const double i = intensity / 100.0;
        // About 1802.8 pixels for 3000 x 2000, so the ratio r / halfDiagonal is 1 at the corners,
        // where the distortion is strongest.
        const double halfDiagonal = 0.5 * std::hypot(size.width, size.height);
        // The engine's lens forms, from the straight radius to the recorded one; without EXIF data the
        // fisheye's focal length is the one of a 180-degree diagonal.
        zyxsamplegen::RadialMapping recorded;
        // At the corner, barrel at 80 records radius 1802.8 as 1802.8 * (1 - 0.08), about 1658.6,
        // and pincushion at 60 as 1802.8 * 1.06, about 1911.0.
        if (button == "toolButtonBarrel")
            recorded = [=](double r) { return r * (1.0 - 0.1 * i * std::pow(r / halfDiagonal, 2)); };
        else if (button == "toolButtonPincushion")
            recorded = [=](double r) { return r * (1.0 + 0.1 * i * std::pow(r / halfDiagonal, 2)); };
        else
            recorded = [=](double r) {
                // With f about 1147.7, the corner's pure fisheye radius is f * atan(pi / 2), about
                // 1152. Intensity 50 takes the mean of that and the straight 1802.8, about 1477.
                const double f = halfDiagonal / (M_PI / 2);
                return (1.0 - i) * r + i * f * std::atan(r / f);
            };
        // Lines 50 pixels off the borders, so that none is cut by the frame.
        const cv::Mat grid = zyxsamplegen::renderGrid(size.width + 100, size.height + 100, 100, 3)(
            cv::Rect(cv::Point(50, 50), size)).clone();
        cv::Mat photo = zyxsamplegen::recordThroughRadialMapping(grid, recorded);
        // Light yellow corner marks: found by colour, never taken for a line.
        const int mark = 24;
        // The marks are drawn after the bending, so they sit exactly in the corners of the
        // recorded photograph, the first parts to be lost if the correction cropped. In BGR order
        // the colour is full green and red without blue.
        for (const cv::Point corner : {cv::Point(0, 0), cv::Point(size.width - mark, 0),
                                       cv::Point(0, size.height - mark), cv::Point(size.width - mark, size.height - mark)})
            cv::rectangle(photo, cv::Rect(corner, cv::Size(mark, mark)), cv::Scalar(0, 255, 255), cv::FILLED);
        // The recorded lines are bent (measured on the same recording of the horizontal lines alone): the
        // straightness below is the correction's.
        cv::Mat rows(size, CV_8UC1, cv::Scalar(245));
        for (int y = 50; y < size.height; y += 100)
            cv::line(rows, {0, y}, {size.width - 1, y}, cv::Scalar(30), 3);
        double recordedWorst = 0;
        for (const LineFit& line : horizontalLines(zyxsamplegen::recordThroughRadialMapping(rows, recorded), 0,
                                                   size.width - 1))
            if (line.samples >= 100)
                recordedWorst = std::max(recordedWorst, line.worstDeviation);
        // Guards the test itself: bending of more than 5 pixels before the correction is well
        // clear of the 1 pixel allowed after it, so a correction that did nothing could not pass.
        QVERIFY2(recordedWorst > 5.0, qPrintable(QString::number(recordedWorst)));
        const QString jpeg = QDir(m_folder.path()).filePath("grid-" + button + ".jpg");
        // The file written by imwrite carries no EXIF data, which the fisheye formula above relies
        // on for its focal length.
        QVERIFY(cv::imwrite(jpeg.toStdString(), photo, {cv::IMWRITE_JPEG_QUALITY, 98}));
        host()->resetBeforeImageOpen();
        QVERIFY(openAsMainWindowDoes(*engine(), jpeg));
        QVERIFY(waitForIdle(*engine()));

        QTest::mouseClick(child<QToolButton>(m_palette, "manualDistortion"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(m_palette, qPrintable(button)), Qt::LeftButton);
        auto* text = child<CSlider>(m_palette, "manualDistorsionIntensity")->findChild<QLineEdit*>();
        // The old number is selected first so that the typed one replaces it instead of being
        // inserted into it. The field takes percent, so 80 has to arrive as 0.8.
        text->selectAll();
        QTest::keyClicks(text, QString::number(intensity));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(engineEntry("DistortionIntensity").toFloat(), float(i));

        const QString saved = QDir(m_folder.path()).filePath("straight-" + button + ".tif");
        QVERIFY(engine()->saveOpenedFileSync(saved, 100, false, true, -1));
        const cv::Mat result = cv::imread(saved.toStdString(), cv::IMREAD_COLOR);
        // imread reports a file it cannot read by an empty matrix and not by an exception, so this
        // has to come before the conversion.
        QVERIFY(!result.empty());
        cv::Mat gray;
        cv::cvtColor(result, gray, cv::COLOR_BGR2GRAY);
        double worst = 0;
        int lines = 0;
        for (const std::vector<LineFit>& fits :
             {horizontalLines(gray, 0, gray.cols - 1), verticalLines(gray, 0, gray.rows - 1)})
            for (const LineFit& line : fits) {
                // Fits with few samples are scraps and say little about straightness, so they
                // count neither as lines nor towards the worst deviation.
                if (line.samples < 100)
                    continue;
                ++lines;
                worst = std::max(worst, line.worstDeviation);
            }
        qInfo("%s: %d lines, largest deviation %.3f px", qPrintable(button), lines, worst);
        QVERIFY(lines >= 30);
        QVERIFY2(worst <= 1.0, qPrintable(QString::number(worst)));

        // Every corner of the recorded picture is still in the result.
        cv::Mat marks;
        // The range is wide around the pure yellow (0, 255, 255) because JPEG and resampling shift
        // the colour. The light background stays out through its blue value, which is far above
        // 100.
        cv::inRange(result, cv::Scalar(0, 150, 150), cv::Scalar(100, 255, 255), marks);
        const int w = result.cols / 2, h = result.rows / 2;
        // The correction moves the marks away from the result's own corners, so each is looked for
        // in its whole quadrant. A quarter of its 576 pixels, more than 144, is enough to count it
        // as kept.
        for (const cv::Rect quadrant : {cv::Rect(0, 0, w, h), cv::Rect(w, 0, w, h), cv::Rect(0, h, w, h),
                                        cv::Rect(w, h, w, h)})
            QVERIFY(cv::countNonZero(marks(quadrant)) > mark * mark / 4);
    }

private:
    // What the main window does before an image: the palettes start again with the manager's answers.
    void newImage()
    {
        // Tests set the manager's answers before calling this and depend on reset() leaving them
        // alone. Restoring the answers is a separate call, resetAnswers(), made in init().
        m_manager->reset();
        host()->resetBeforeImageOpen();
        emit host()->correctionOrModuleStateIsChanged();
        // Comes after the reset and the signal, so no step they may record stays on the stack. The
        // step created next is the base state that the first undo of a test returns to.
        undo()->resetUndoStack();
        undo()->createUndoCommand("Image is opened");
    }

    QTemporaryDir m_folder;
    CTestCafManager* m_manager = nullptr;
    // This pointer and the two widget pointers below are set once in initTestCase() and not
    // deleted here: the object belongs to the host's module, the widgets are found inside
    // m_column.
    CDistortionCorrection* m_module = nullptr;
    CDistortionColumn m_column;
    COutsidePanelWidget* m_pane = nullptr;
    CDistortionSettings* m_palette = nullptr;
};

ZYX_MODULE_TEST_MAIN(TestDistortionCorrection)
#include "tst_distortionCorrection.moc"
