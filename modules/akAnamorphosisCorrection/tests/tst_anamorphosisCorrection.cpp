// The volume-deformation module and palette in the settings column beside the distortion module, driven
// by real clicks: tools, sliders and the EXIF message; settings kept across modules, undo and redo
// across them; and wide-angle frames recorded through the projection come out with round circles and
// vertical verticals.

#include "AnamorphosisCorrection.h"
#include "AnamorphosisSettings.h"
#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "CSlider.h"
#include "CUndoController.h"
#include "DistortionCorrection.h"
#include "LinkPainter.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"
#include "lineStraightness.h"
#include "paletteTestSupport.h"
#include "moduleTestSupport.h"
#include "testCafManager.h"
#include "testCorrectionModule.h"
#include "testSupport.h"

#include "utilsDll/settings.h"

#include <zyxsamplegen/lensSamples.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCheckBox>
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace {

// The ratio of the long to the short axis of each dark blob larger than minArea.
std::vector<double> blobAxisRatios(const cv::Mat& gray, double minArea)
{
    // The comparison gives a mask with 255 for dark pixels and 0 elsewhere, which is what
    // findContours needs, since it takes nonzero pixels as the object.
    cv::Mat dark = gray < 128;
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(dark, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    std::vector<double> ratios;
    for (const auto& contour : contours) {
        const cv::Rect box = cv::boundingRect(contour);
        if (box.x == 0 || box.y == 0 || box.br().x >= gray.cols || box.br().y >= gray.rows)
            continue; // cut by the frame or the empty area
        // With the binary flag set, each nonzero pixel counts as 1, so m00 is the blob's area in
        // pixels and can be compared with minArea. The sums run over the whole box, so a box must
        // not reach into a neighbouring blob.
        const cv::Moments m = cv::moments(dark(box), true);
        if (m.m00 < minArea)
            continue;
        // The central moments divided by the area form the covariance matrix of the blob's pixels.
        // Its eigenvalues are (a + c ± root) / 2, and the axis ratio is the square root of their
        // quotient, where the halves cancel. With a = 4, b = 0 and c = 1, root is 3 and the result
        // is sqrt(8 / 2) = 2; a round disc has a = c and b = 0 and gives 1. The mixed moment b
        // makes the result independent of the blob's direction.
        const double a = m.mu20 / m.m00, b = m.mu11 / m.m00, c = m.mu02 / m.m00;
        const double root = std::sqrt(4 * b * b + (a - c) * (a - c));
        ratios.push_back(std::sqrt((a + c + root) / (a + c - root)));
    }
    return ratios;
}

} // namespace

// One host, one settings column and one palette serve all the tests. initTestCase builds them
// once, and init returns them to a fresh image before each test function and each data row, so no
// test may count on what another one left behind.
class TestAnamorphosisCorrection : public QObject
{
    Q_OBJECT
private slots:
    // The order matters: the modules must be in the host before one is looked up by name and
    // before the column builds its panels from the host's list. The pane and the palette can be
    // found only after that.
    void initTestCase()
    {
        // Stored settings are wiped before a widget is built, so that values from an earlier run
        // can't reach the sliders or the panels.
        ZYX_zox2::CSettings().clear();
        m_manager = CTestCafManager::install();
        host()->initialize(&m_before, &m_after);
        host()->addCorrectionModule(ICorrectionModuleInterfacePtr(new CDistortionCorrection(0)));
        host()->addCorrectionModule(ICorrectionModuleInterfacePtr(new CAnamorphosisCorrection(1)));
        host()->addCorrectionModule(ICorrectionModuleInterfacePtr(new CTestCorrectionModule("Crop", 5, nullptr)));
        m_module = qobject_cast<CAnamorphosisCorrection*>(host()->module("Anamorphosis")->object());
        m_column.reset(new CSettingsWidget);
        m_column->addCorrectionModules(host()->correctionModules(), host());
        m_column->resize(300, 900);
        m_column->show();
        // isVisible is true only when all the ancestors are shown too, so the visibility checks
        // below need the column to be really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_column.data()));
        m_pane = child<COutsidePanelWidget>(m_column.data(), "AnamorphosisPane");
        m_palette = child<CAnamorphosisSettings>(m_pane, "AnamorphosisSettings");
        QVERIFY(openTestPicture(m_folder.path()));
    }

    // Qt Test calls this before each test and data row; some tests also call it themselves to play
    // the arrival of the next image. The host is reset first, then the signal lets the widgets
    // follow the new state. The history is cleared last, so nothing from the reset stays in it as
    // a step.
    void init()
    {
        m_manager->reset();
        host()->resetBeforeImageOpen();
        emit host()->correctionOrModuleStateIsChanged();
        undo()->resetUndoStack();
        undo()->createUndoCommand("Image is opened");
    }

    // One continuous session: each block starts from the state the previous block left, so moving
    // or removing a click changes what the later checks see.
    void toolsAndSliders()
    {
        QCOMPARE(child<QLabel>(m_pane, "labelWidgetName")->text(), QString("VOLUME SKEW"));
        QVERIFY(!child<QWidget>(m_pane, "additionalHeaderControl")->isVisible()); // only the distortion panel's
        auto* hv = child<QToolButton>(m_palette, "hvTool");
        auto* diagonal = child<QToolButton>(m_palette, "fisheyeTool");
        auto* hvSliders = child<QWidget>(m_palette, "horizontalIntensityWidget");
        auto* radialSlider = child<QWidget>(m_palette, "fisheyeIntensityWidget");
        QVERIFY(!hvSliders->isVisible() && !radialSlider->isVisible());

        QTest::mouseClick(hv, Qt::LeftButton);
        QVERIFY(hv->isChecked());
        // engineEntry gives the value as it is written in the engine's dictionary, so a string
        // carries its own quotation marks. An entry that is absent compares equal to an empty
        // QString.
        QCOMPARE(engineEntry("AnamorphosisType"), QString("\"Cylindrical\""));
        QCOMPARE(undo()->lastCommandText(), QString("Anamorphosis HV tool enabled"));
        QVERIFY(hvSliders->isVisible() && !radialSlider->isVisible());
        // Nobody clicked the panel's check box: choosing a tool has switched the module on.
        QVERIFY(child<QCheckBox>(m_pane, "checkBoxEnabled")->isChecked());

        // The other tool takes over without a second activity.
        QTest::mouseClick(diagonal, Qt::LeftButton);
        QVERIFY(diagonal->isChecked() && !hv->isChecked());
        QCOMPARE(engineEntry("AnamorphosisType"), QString("\"Spherical\""));
        QCOMPARE(m_module->selectedAnamorphosisType(), int(CAnamorphosisCorrection::Spherical));
        QCOMPARE(undo()->lastCommandText(), QString("Anamorphosis Fisheye tool enabled"));
        QVERIFY(!hvSliders->isVisible() && radialSlider->isVisible());

        // A user's slider move goes to the engine as a number, with one merging undo step.
        auto* intensity = child<CSlider>(m_palette, "sliderIntensity");
        // The slider starts at its default, so one press of the up button must give exactly 151.
        QCOMPARE(intensity->value(), 150);
        QTest::mouseClick(intensity->findChild<QToolButton*>("sliderUpButton"), Qt::LeftButton);
        QCOMPARE(engineEntry("AnamorphosisRadial").toDouble(), 151.0);
        QCOMPARE(undo()->lastCommandText(), QString("Slider value changed"));

        // The panel's additional options hide the sliders while a tool is on.
        QTest::mouseClick(child<QToolButton>(m_pane, "toolButtonAdditionalOptions"), Qt::LeftButton);
        QVERIFY(!radialSlider->isVisible());
        QTest::mouseClick(child<QToolButton>(m_pane, "toolButtonAdditionalOptions"), Qt::LeftButton);
        QVERIFY(radialSlider->isVisible());

        // A click on the active tool switches it off. The type entry then disappears from the
        // engine's dictionary, and the module reports None.
        QTest::mouseClick(diagonal, Qt::LeftButton);
        QVERIFY(!diagonal->isChecked());
        QCOMPARE(engineEntry("AnamorphosisType"), QString());
        QCOMPARE(m_module->selectedAnamorphosisType(), int(CAnamorphosisCorrection::None));
        QCOMPARE(undo()->lastCommandText(), QString("Anamorphosis Fisheye tool disabled"));
        QVERIFY(!radialSlider->isVisible());

        // A module reset brings the sliders back to their defaults.
        host()->processActionAndNotify("Anamorphosis", "ModuleReset", QString());
        // The slider stood at 151 since the click above, so this value can only come from the
        // reset, which works even with both tools off.
        QCOMPARE(intensity->value(), 150);
    }

    // Without camera data for the field of view the palette says so once per image.
    void exifMessage()
    {
        // The rest of the test depends on this: with a reliable field of view there would be no
        // message to look for.
        QVERIFY(!engine()->isFieldOfViewWellEstimated());
        auto* box = child<QCheckBox>(m_pane, "checkBoxEnabled");
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(m_palette->isInfoWidgetShown());
        // No tool chosen yet: the first tool's sliders.
        QVERIFY(m_palette->infoWidgetMessage().contains(QStringLiteral("“Horizontal intensity” and “Vertical intensity” sliders")));
        auto* link = m_palette->findChild<LinkPainter*>();
        // The click is aimed at the link's own rectangle, because mouseClick would otherwise hit
        // the centre of the whole widget.
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->linkRect().center());
        QVERIFY(!m_palette->isInfoWidgetShown());
        // Off and on again: a message dismissed through its link must not return for the same
        // image.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!m_palette->isInfoWidgetShown());
        init(); // the next image
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(m_palette->isInfoWidgetShown());
    }

    // Each step is written as "activity:argument", or as the activity alone when it has no
    // argument. An empty engineType means that the dictionary must hold no type entry.
    void moduleActivities_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("engineType");
        using A = CAnamorphosisCorrection;
        // Switching the module on selects no type, so the engine gets none either.
        QTest::newRow("switched on only") << QStringList{"ModuleActivate"} << int(A::None) << "";
        QTest::newRow("spherical") << QStringList{"SpecificCorrectionActivated:fisheyeCorrection"} << int(A::Spherical)
                                   << "\"Spherical\"";
        QTest::newRow("unknown id keeps the type")
            << QStringList{"SpecificCorrectionActivated:hvCorrection", "SpecificCorrectionActivated:other",
                           "AdditionalControlTouched:slider"}
            << int(A::Cylindrical) << "\"Cylindrical\"";
        // Switching off clears the type itself, so switching on again doesn't bring the
        // cylindrical correction back.
        QTest::newRow("off forgets the type")
            << QStringList{"SpecificCorrectionActivated:hvCorrection", "ModuleDeactivate", "ModuleActivate"}
            << int(A::None) << "";
        // The spelling of the activity belongs to the protocol. If the module didn't recognise it,
        // the type would stay Cylindrical and this row would fail.
        QTest::newRow("applied") << QStringList{"SpecificCorrectionActivated:hvCorrection", "CorrectionApplyed"}
                                 << int(A::None) << "";
    }

    void moduleActivities()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, type);
        QFETCH(QString, engineType);
        // The steps go straight to the host, without the palette. Section 0 is the activity and
        // everything after the first colon is the argument, so "ModuleActivate" is sent with an
        // empty argument.
        for (const QString& step : steps)
            host()->processActionAndNotify("Anamorphosis", step.section(':', 0, 0), step.section(':', 1));
        QCOMPARE(m_module->selectedAnamorphosisType(), type);
        QCOMPARE(engineEntry("AnamorphosisType"), engineType);
    }

    // A restored palette shows its tool and sliders without telling the host anything.
    void paletteRestore()
    {
        QTest::mouseClick(child<QToolButton>(m_palette, "hvTool"), Qt::LeftButton);
        const QByteArray state = m_palette->serializeUiState();
        // Counted now because init() below clears the stack; the single click must have made
        // exactly one step.
        const int steps = undo()->undoStack()->count();
        init();
        QVERIFY(!child<QToolButton>(m_palette, "hvTool")->isChecked());
        m_palette->deserializeUiState(state);
        QVERIFY(child<QToolButton>(m_palette, "hvTool")->isChecked());
        QVERIFY(child<QWidget>(m_palette, "horizontalIntensityWidget")->isVisible());
        // The restored button is checked, yet the module still has no type: restoring changes the
        // widgets only.
        QCOMPARE(m_module->selectedAnamorphosisType(), int(CAnamorphosisCorrection::None));
        QCOMPARE(steps, 1);
        QCOMPARE(undo()->undoStack()->count(), 0); // the opened image is the history's start, no step

    }

    // Work in one module leaves the other's settings alone; undo and redo across both give the engine's
    // dictionary back exactly.
    void acrossModules()
    {
        COutsidePanelWidget* distortionPane = child<COutsidePanelWidget>(m_column.data(), "DistortionPane");
        QWidget* distortion = child<QWidget>(distortionPane, "DistortionSettings");
        // Entry 0 is the state before the first click and entry i the state after click i, so five
        // clicks give six entries.
        QStringList dictionaries{engine()->getAfterDictionary()};
        const QList<QPair<QWidget*, const char*>> clicks{{distortion, "manualDistortion"},
                                                         {distortion, "toolButtonPincushion"},
                                                         {m_palette, "fisheyeTool"},
                                                         {m_palette, "hvTool"},
                                                         {distortion, "toolButtonFishEye"}};
        for (const auto& click : clicks) {
            QTest::mouseClick(child<QToolButton>(click.first, click.second), Qt::LeftButton);
            dictionaries << engine()->getAfterDictionary();
        }
        // The last distortion click came after both palette clicks, and the last palette click
        // after two distortion clicks, so a module that overwrote the other's entries would show
        // up here.
        QCOMPARE(engineEntry("DistortionType"), QString("\"Fisheye\""));
        QCOMPARE(engineEntry("AnamorphosisType"), QString("\"Cylindrical\""));
        QVERIFY(child<QToolButton>(distortion, "manualDistortion")->isChecked());
        QVERIFY(child<QToolButton>(m_palette, "hvTool")->isChecked());
        // One step for each click is what lets the loops below pair each undo and redo with one
        // stored dictionary.
        QCOMPARE(undo()->undoStack()->count(), clicks.size());
        // The last entry is the present state, so the first undo must give entry 4 and the fifth
        // one entry 0.
        for (int i = dictionaries.size() - 2; i >= 0; --i) {
            undo()->undo();
            QCOMPARE(engine()->getAfterDictionary(), dictionaries.at(i));
        }
        for (int i = 1; i < dictionaries.size(); ++i) {
            undo()->redo();
            QCOMPARE(engine()->getAfterDictionary(), dictionaries.at(i));
        }
        // The dictionary alone isn't enough: after the redos each module must also report the type
        // that the engine uses.
        QCOMPARE(qobject_cast<CDistortionCorrection*>(host()->module("Distortion")->object())->selectedDistortionType(),
                 int(CDistortionCorrection::Fisheye));
        QCOMPARE(m_module->selectedAnamorphosisType(), int(CAnamorphosisCorrection::Cylindrical));
    }

    // A wide-angle frame recorded through the rectilinear projection: the spherical correction gives
    // round discs back near the edges, the cylindrical one keeps verticals vertical.
    void wideAngleFrames_data()
    {
        // The value is the object name of the button to click; it also selects the mapping and
        // goes into the file names.
        QTest::addColumn<QString>("tool");
        QTest::newRow("spherical") << "fisheyeTool";
        QTest::newRow("cylindrical") << "hvTool";
    }

    void wideAngleFrames()
    {
        QFETCH(QString, tool);
        const cv::Size size(3000, 2000);
        // Without EXIF data the engine takes a 24 mm equivalent focal length.
        const double f = 24.0 / 43.27 * std::hypot(size.width, size.height);
        cv::Mat photo;
        if (tool == "fisheyeTool") {
            // At 0.75 the mapping mixes one quarter of the unchanged radius with three quarters of
            // the step from stereographic to rectilinear projection. Half the diagonal, r = 1803
            // px, gives about 0.25 * 1803 + 0.75 * 2262, or 2150 px. The correction can undo this
            // only while the palette's slider has the same intensity, so a new default there needs
            // a change here too.
            const double c = 150 / 200.0; // the palette's default intensity
            photo = zyxsamplegen::recordThroughRadialMapping(
                zyxsamplegen::renderDiscs(size.width, size.height, 6, 4, 70),
                [=](double r) { return (1 - c) * r + c * f * std::tan(2 * std::atan(r / (2 * f))); });
        } else {
            cv::Mat lines(size, CV_8UC3, cv::Scalar(245, 245, 245));
            // Draws 30 lines, at x = 50, 150 and so on up to 2950. The mapping below moves points
            // along x only, so the recorded lines are still straight and vertical, and any tilt
            // found later comes from the correction.
            for (int x = 50; x < size.width; x += 100)
                cv::line(lines, {x, 0}, {x, size.height - 1}, cv::Scalar(30, 30, 30), 3);
            photo = zyxsamplegen::recordThroughAxisMappings(
                lines, [=](double x) { return f * std::tan(x / f); }, [](double y) { return y; });
        }
        const QString jpeg = QDir(m_folder.path()).filePath("wide-" + tool + ".jpg");
        QVERIFY(cv::imwrite(jpeg.toStdString(), photo, {cv::IMWRITE_JPEG_QUALITY, 98}));
        host()->resetBeforeImageOpen();
        QVERIFY(openAsMainWindowDoes(*engine(), jpeg));
        // The picture has to be fully opened before the tool is clicked, so that the correction
        // applies to this image and not to the one before it.
        QVERIFY(waitForIdle(*engine()));
        QTest::mouseClick(child<QToolButton>(m_palette, qPrintable(tool)), Qt::LeftButton);
        const QString saved = QDir(m_folder.path()).filePath("corrected-" + tool + ".tif");
        // The check reads the saved file rather than the preview. The call is synchronous, so the
        // file can be read as soon as it returns.
        QVERIFY(engine()->saveOpenedFileSync(saved, 100, false, true, -1));
        cv::Mat gray = cv::imread(saved.toStdString(), cv::IMREAD_GRAYSCALE);
        QVERIFY(!gray.empty());

        if (tool == "fisheyeTool") {
            cv::Mat recordedGray;
            cv::cvtColor(photo, recordedGray, cv::COLOR_BGR2GRAY);
            const std::vector<double> before = blobAxisRatios(recordedGray, 2000);
            const std::vector<double> after = blobAxisRatios(gray, 2000);
            // renderDiscs was asked for 6 by 4 discs, and all 24 must come back whole, because
            // blobs touching the border are left out. This check also ensures that max_element
            // below has elements in the corrected list.
            QCOMPARE(int(after.size()), 24);
            const double stretched = *std::max_element(before.begin(), before.end());
            const double worst = *std::max_element(after.begin(), after.end());
            qInfo("axis ratio of the discs: up to %.4f recorded, up to %.4f corrected", stretched, worst);
            // Shows that the recorded discs were visibly stretched; without it, a picture that
            // needed no correction would pass the next check too.
            QVERIFY(stretched > 1.05);
            QVERIFY2(worst <= 1.02, qPrintable(QString::number(worst)));
        } else {
            int lines = 0;
            double worstTilt = 0, worstDeviation = 0;
            for (const LineFit& line : verticalLines(gray, 0, gray.rows - 1)) {
                // Fits resting on fewer than 100 samples are ignored, so short fragments can't
                // spoil the worst values.
                if (line.samples < 100)
                    continue;
                ++lines;
                // The slope is sideways movement per row, so multiplying by the number of rows
                // gives the drift over the full height: 0.0005 over 2000 rows is 1 px.
                worstTilt = std::max(worstTilt, std::abs(line.slope) * gray.rows);
                worstDeviation = std::max(worstDeviation, line.worstDeviation);
            }
            qInfo("%d verticals: tilt over the height up to %.3f px, deviation up to %.3f px", lines, worstTilt,
                  worstDeviation);
            // The worst values start at 0, so without a minimum count an image with no lines found
            // would pass. Asking for 20 of the 30 drawn allows some to be lost near the sides.
            QVERIFY(lines >= 20);
            QVERIFY(worstTilt <= 1.0);
            QVERIFY(worstDeviation <= 1.0);
        }
    }

private:
    QTemporaryDir m_folder;
    // The host gets pointers to both scenes. They are declared before m_column, so they are
    // destroyed after it and outlive the widgets.
    QGraphicsScene m_before;
    QGraphicsScene m_after;
    // Plain pointers that own nothing. m_pane and m_palette lie inside m_column and die with it.
    CTestCafManager* m_manager = nullptr;
    CAnamorphosisCorrection* m_module = nullptr;
    QScopedPointer<CSettingsWidget> m_column;
    COutsidePanelWidget* m_pane = nullptr;
    CAnamorphosisSettings* m_palette = nullptr;
};

ZYX_MODULE_TEST_MAIN(TestAnamorphosisCorrection)
#include "tst_anamorphosisCorrection.moc"
