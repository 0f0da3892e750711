// The horizon correction end to end: a seascape whose horizon is tilted by 3 degrees opened through
// the process engine, the level tool chosen in the palette, its handles dragged onto the horizon with
// the mouse, the picture applied from the tool pane and the saved file measured; the line on the
// corrected view through undo and redo; the single view's Preview; the slider; saved state; the
// horizon and distortion palettes side by side in the settings column with undo across them.

#include "CBaseCorrectionGlobalData.h"
#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "CSlider.h"
#include "CUndoController.h"
#include "HorizonCorrection.h"
#include "HorizonCorrectionItems.h"
#include "HorizonToolPane.h"
#include "DistortionCorrection.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"
#include "application.h"
#include "correctionModuleHost.h"
#include "correctionModuleIds.h"
#include "moduleTestSupport.h"
#include "testCorrectionModule.h"
#include "testCafManager.h"
#include "testSupport.h"
#include "viewInput.h"
#include "viewTestWindow.h"

#include "BaseGraphicsScene.h"
#include "BeforeAfterView.h"

#include <utilsDll/settings.h>
#include <zyxsamplegen/horizonSamples.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace {

constexpr int kWidth = 1200, kHeight = 800;
constexpr double kTilt = 3.0;

CCorrectionModuleHost* host()
{
    return CCorrectionModuleHost::instance();
}

CProcessEngine* engine()
{
    return static_cast<CProcessEngine*>(getProcessEngine());
}

CUndoController* undo()
{
    return CUndoController::instance().get();
}

// The horizon of the photograph at a fraction of its width, in photograph pixels.
QPointF horizonPoint(double fraction)
{
    const double x = fraction * kWidth;
    return QPointF(x, kHeight / 2.0 - std::tan(kTilt * M_PI / 180) * (x - kWidth / 2.0));
}

// Distance of a photograph point from the drawn horizon.
double offHorizon(const QPointF& p)
{
    const QLineF horizon(horizonPoint(0), horizonPoint(1));
    const QPointF d = horizon.p2() - horizon.p1();
    return std::abs(d.x() * (p.y() - horizon.p1().y()) - d.y() * (p.x() - horizon.p1().x())) / horizon.length();
}

QString engineEntry(const QString& key)
{
    const QRegularExpressionMatch match =
        QRegularExpression(key + "\\s*=\\s*(\"[^\"]*\"|true|false|[-0-9.eE]+)").match(engine()->getAfterDictionary());
    return match.hasMatch() ? match.captured(1) : QString();
}

QVector<QPointF> levelLine(const CCorrectionItems* items)
{
    return {items->m_leftTop->pos(), items->m_rightTop->pos()};
}

} // namespace

class TestHorizonCorrection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void toolsNeedPicture();
    void levelsTheTiltedHorizon();
    void singleViewPreview();
    void sliderSetsTheAngle();
    void switchingOffKeepsTheAngle();
    void resetAfterApply();
    void switchingToolsGivesDefaultLines();
    void itemSetMemory();
    void savedStateRoundTrip();
    void toolPane();
    void paletteState();
    void acrossModules();
    void angleSetThroughTheEngine();
    void levelAfterOtherCorrections_data();
    void levelAfterOtherCorrections();

private:
    void clickTool(const char* name, bool checkedAfter = true);
    void placeHandle(QGraphicsView* view, CRectangleNode* node, const QPointF& target);
    void settle() { QVERIFY(waitForIdle(*engine())); }
    template <typename T> T* child(QObject* parent, const char* name)
    {
        T* found = parent->findChild<T*>(name);
        if (!found)
            qFatal("no %s", name);
        return found;
    }

    QTemporaryDir m_folder;
    QString m_photo;
    CBaseCorrectionGlobalData* m_pixmaps = nullptr;
    CViewTestWindow* m_window = nullptr;
    CHorizonCorrection* m_module = nullptr;
    QScopedPointer<CSettingsWidget> m_column;
    QWidget* m_palette = nullptr;
};

void TestHorizonCorrection::initTestCase()
{
    ZYX_zox2::CSettings().clear();
    CTestCafManager::install();
    m_photo = m_folder.filePath("seascape.jpg");
    QVERIFY(zyxsamplegen::writeTiltedHorizonPicture(m_photo.toStdString(), kWidth, kHeight, kTilt));
    m_pixmaps = new CBaseCorrectionGlobalData;
    m_window = new CViewTestWindow(engine(), host());
    host()->initialize(m_window->initialScene(), m_window->resultScene());
    host()->addCorrectionModule(ICorrectionModuleInterfacePtr(new CDistortionCorrection(0)));
    m_module = new CHorizonCorrection(m_pixmaps, 4);
    host()->addCorrectionModule(ICorrectionModuleInterfacePtr(m_module));
    undo()->setProcessEngine(engine());
    undo()->addSerializable(engine());
    undo()->addSerializable(host());
    m_column.reset(new CSettingsWidget);
    m_column->addCorrectionModules(host()->correctionModules(), host());
    // The corrections' rules look at the crop module, which the program always has: a stand-in, switched off.
    host()->addCorrectionModule(
        ICorrectionModuleInterfacePtr(new CTestCorrectionModule(g_cropCorrectionId, CropModuleNumber, nullptr)));
    m_column->resize(300, 700);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column.data()));
    m_palette = child<QWidget>(m_column.data(), "HorizonSettings");
    m_window->resize(1400, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestHorizonCorrection::cleanupTestCase()
{
    m_column.reset();
    delete m_window;
    delete m_pixmaps;
}

void TestHorizonCorrection::init()
{
    if (!engine()->isPictureLoaded())
        return;
    m_window->showDouble();
    host()->setSplitedMode();
    host()->resetBeforeImageOpen();
    emit host()->correctionOrModuleStateIsChanged();
    undo()->resetUndoStack();
    undo()->createUndoCommand("Image is opened");
    settle();
}

void TestHorizonCorrection::clickTool(const char* name, bool checkedAfter)
{
    auto* button = child<QToolButton>(m_palette, name);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->isChecked(), checkedAfter);
    settle();
}

void TestHorizonCorrection::placeHandle(QGraphicsView* view, CRectangleNode* node, const QPointF& target)
{
    QVERIFY(node->isVisible());
    dragWithLeftButton(view->viewport(), view->mapFromScene(node->pos()), view->mapFromScene(target));
    settle();
    QVERIFY2(QLineF(node->pos(), target).length() < 8, qPrintable(node->objectName()));
    // The script move the automation uses puts it exactly there.
    node->setPosFromScript(target);
    QCOMPARE(node->pos(), target);
    settle();
}

// Without a picture the level buttons do not stay on and nothing is recorded.
void TestHorizonCorrection::toolsNeedPicture()
{
    for (const char* name : {"horizonHTool", "horizonVTool"})
        clickTool(name, false);
    QCOMPARE(undo()->undoStack()->count(), 0);
    QCOMPARE(m_module->correctionMode(), 0);
    QVERIFY(m_window->openImage(m_photo));
    settle();
}

void TestHorizonCorrection::levelsTheTiltedHorizon()
{
    m_window->resultView()->setFocus();
    QList<QPair<QString, QVector<QPointF>>> steps{{engine()->getAfterDictionary(), {}}};
    clickTool("horizonHTool");
    QCOMPARE(m_module->correctionMode(), int(CHorizonCorrection::HorizontalLevel));
    QCOMPARE(undo()->lastCommandText(), QString("Activate horizontal correction"));
    // The default line: the middle half of the corrected picture at half height.
    const QRectF after = m_window->resultScene()->sceneRect();
    CCorrectionItems* afterItems = m_module->afterSceneItems();
    CCorrectionItems* beforeItems = m_module->beforeSceneItems();
    QVERIFY(QLineF(afterItems->m_leftTop->pos(), QPointF(after.width() / 4, after.height() / 2)).length() < 0.5);
    QVERIFY(QLineF(afterItems->m_rightTop->pos(), QPointF(after.width() * 3 / 4, after.height() / 2)).length() < 0.5);
    QCOMPARE(m_module->rotationAngle(), 0.0);
    steps.append({engine()->getAfterDictionary(), levelLine(beforeItems)});

    // The line laid along the horizon on the uncorrected picture.
    auto onBefore = [](double fraction) {
        return engine()->mapPoint(horizonPoint(fraction), PointMappingMode::InputToInitial);
    };
    placeHandle(m_window->initialView(), beforeItems->m_leftTop, onBefore(0.2));
    steps.append({engine()->getAfterDictionary(), levelLine(beforeItems)});
    placeHandle(m_window->initialView(), beforeItems->m_rightTop, onBefore(0.8));
    steps.append({engine()->getAfterDictionary(), levelLine(beforeItems)});
    qInfo("angle from the level line: %.4f degrees", m_module->rotationAngle());
    QVERIFY2(std::abs(m_module->rotationAngle() - kTilt) < 0.05, qPrintable(QString::number(m_module->rotationAngle())));
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), m_module->rotationAngle());
    QCOMPARE(undo()->lastCommandText(), QString("Horizon correction scene point moved"));

    // On the corrected view the line lies level along the horizon.
    auto checkCorrectedLine = [&] {
        bool ok = false;
        const double residual = m_module->computeRotationAngle(afterItems, false, &ok);
        QVERIFY(ok);
        QVERIFY2(std::abs(residual) < 0.1, qPrintable(QString::number(residual)));
        for (const QPointF& p : levelLine(afterItems)) {
            const QPointF photo = engine()->mapPoint(p, PointMappingMode::ResultToInput);
            QVERIFY2(offHorizon(photo) < 1.5, qPrintable(QString("%1 px off").arg(offHorizon(photo))));
        }
    };
    checkCorrectedLine();

    // Undo and redo step back and forth through the engine's dictionaries and the drawn line.
    QCOMPARE(undo()->undoStack()->count(), steps.size() - 1);
    for (int i = steps.size() - 2; i >= 0; --i) {
        undo()->undo();
        settle();
        QCOMPARE(engine()->getAfterDictionary(), steps[i].first);
        for (int k = 0; k < steps[i].second.size(); ++k)
            QVERIFY(QLineF(levelLine(beforeItems)[k], steps[i].second[k]).length() < 0.5);
    }
    for (int i = 1; i < steps.size(); ++i) {
        undo()->redo();
        settle();
        QCOMPARE(engine()->getAfterDictionary(), steps[i].first);
        for (int k = 0; k < steps[i].second.size(); ++k)
            QVERIFY(QLineF(levelLine(beforeItems)[k], steps[i].second[k]).length() < 0.5);
    }
    QVERIFY(std::abs(m_module->rotationAngle() - kTilt) < 0.05);
    checkCorrectedLine();

    // Applied from the tool pane, saved and measured.
    std::unique_ptr<QWidget> pane(m_module->createToolPaneWidget(nullptr));
    pane->show();
    QTest::mouseClick(child<QPushButton>(pane.get(), "applyButton"), Qt::LeftButton);
    settle();
    QVERIFY(!child<QToolButton>(m_palette, "horizonHTool")->isChecked());
    QCOMPARE(engine()->getLastTransformInParams().GetValueForKey("HorizonChangedByTool").AsBool(), true);
    const QString saved = m_folder.filePath("levelled.jpg");
    QVERIFY(engine()->saveOpenedFileSync(saved, 95, false, true, Zyx::FileFormat(-1)));
    const cv::Mat gray = cv::imread(saved.toStdString(), cv::IMREAD_GRAYSCALE);
    QVERIFY(!gray.empty());
    const double original = zyxsamplegen::horizonTiltDegrees(
        cv::imread(m_photo.toStdString(), cv::IMREAD_GRAYSCALE), 0.2, 0.8);
    const double levelled = zyxsamplegen::horizonTiltDegrees(gray, 0.25, 0.75);
    qInfo("horizon tilt: %.3f degrees in the photograph, %.3f degrees in the saved file", original, levelled);
    QVERIFY(std::abs(original - kTilt) < 0.1);
    QVERIFY2(std::abs(levelled) < 0.1, qPrintable(QString::number(levelled)));
}

// On the corrected picture a release without Command only shows the angle; Preview sends it.
void TestHorizonCorrection::singleViewPreview()
{
    m_window->showSingle();
    host()->setSingleMode();
    clickTool("horizonVTool");
    std::unique_ptr<QWidget> pane(m_module->createToolPaneWidget(nullptr));
    pane->show();
    auto* preview = child<QPushButton>(pane.get(), "previewButton");
    QVERIFY(preview->isVisible());
    QVERIFY(!preview->isEnabled());
    const QString sent = engine()->getAfterDictionary();
    CRectangleNode* bottom = m_module->afterSceneItems()->m_rightTop;
    QGraphicsView* view = m_window->singleView();
    const QPointF start = bottom->pos();
    dragWithLeftButton(view->viewport(), view->mapFromScene(start), view->mapFromScene(start + QPointF(-30, 0)));
    settle();
    QVERIFY(m_module->intermediateRotationAngle() < -2); // lower end to the left
    QCOMPARE(m_module->rotationAngle(), 0.0);
    QCOMPARE(engine()->getAfterDictionary(), sent);
    QVERIFY(preview->isEnabled());
    QCOMPARE(child<CSlider>(m_palette, "angleSlider")->value(), int(m_module->intermediateRotationAngle() * 10));

    QTest::mouseClick(preview, Qt::LeftButton);
    settle();
    QCOMPARE(m_module->rotationAngle(), m_module->intermediateRotationAngle());
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), m_module->rotationAngle());
    QCOMPARE(undo()->lastCommandText(), QString("Horizon correction partially applied"));
    QVERIFY(!preview->isEnabled());
    // With Command held the release sends at once.
    const double before = m_module->rotationAngle();
    const QPointF p = bottom->pos();
    sendMouse(view->viewport(), QEvent::MouseButtonPress, view->mapFromScene(p), Qt::LeftButton, Qt::LeftButton,
              Qt::NoModifier);
    sendMouse(view->viewport(), QEvent::MouseMove, view->mapFromScene(p + QPointF(-20, 0)), Qt::NoButton,
              Qt::LeftButton, Qt::NoModifier);
    sendMouse(view->viewport(), QEvent::MouseButtonRelease, view->mapFromScene(p + QPointF(-20, 0)), Qt::LeftButton,
              Qt::NoButton, Qt::ControlModifier);
    settle();
    QVERIFY(m_module->rotationAngle() < before);
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), m_module->rotationAngle());
}

void TestHorizonCorrection::sliderSetsTheAngle()
{
    auto* slider = child<CSlider>(m_palette, "angleSlider");
    QCOMPARE(m_module->correctionMode(), 0);
    // A slider step with no tool chosen picks the horizontal level and sends a tenth of a degree.
    QTest::mouseClick(child<QToolButton>(slider, "sliderUpButton"), Qt::LeftButton);
    settle();
    QCOMPARE(slider->value(), 1);
    QCOMPARE(m_module->correctionMode(), int(CHorizonCorrection::HorizontalLevel));
    QCOMPARE(m_module->rotationAngle(), 0.1);
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), 0.1);
    // The module's angle reaches the slider rounded to a tenth; out of range it stays.
    const struct {
        double angle;
        int slider;
    } cases[] = {{45.0, 450}, {1.25, 13}, {-1.25, -12}, {95.0, -12}};
    for (const auto& c : cases) {
        m_module->updateRotationAngle(c.angle, false);
        QCOMPARE(slider->value(), c.slider);
    }
    // Applying after a slider change marks the slider, not the tool.
    bool applied = false;
    m_module->applyCurrentCorrection(&applied);
    settle();
    const Zyx::Dictionary in = engine()->getLastTransformInParams();
    QVERIFY(in.GetValueForKey("HorizonChangedBySlider").AsBool());
    QVERIFY(!in.GetValueForKey("HorizonChangedByTool").IsValid());
    m_module->resetModule();
    QVERIFY(!engine()->getLastTransformInParams().GetValueForKey("HorizonChangedBySlider").IsValid());
}

// The panel's box switches the module off: the engine's angle goes to 0 (and, without an enabled
// perspective module, the shared correction too); switched on again, the kept angle returns.
void TestHorizonCorrection::switchingOffKeepsTheAngle()
{
    clickTool("horizonHTool");
    QTest::mouseClick(child<QToolButton>(child<CSlider>(m_palette, "angleSlider"), "sliderUpButton"), Qt::LeftButton);
    settle();
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), 0.1);
    QWidget* pane = child<QWidget>(m_column.data(), "HorizonPane");
    auto* box = child<QCheckBox>(pane, "checkBoxEnabled");
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, box->height() / 2));
    settle();
    QVERIFY(!host()->isModuleEnabled("Horizon"));
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), 0.0);
    QVERIFY(!engine()->getLastTransformInParams().GetValueForKey("KeystoningActive").AsBool());
    QCOMPARE(m_module->rotationAngle(), 0.1);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, box->height() / 2));
    settle();
    QVERIFY(host()->isModuleEnabled("Horizon"));
    QVERIFY(engine()->getLastTransformInParams().GetValueForKey("KeystoningActive").AsBool());
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), 0.1);
}

// A reset of an applied correction leaves no tool chosen, the slider at 0 and no slider change to report.
void TestHorizonCorrection::resetAfterApply()
{
    clickTool("horizonHTool");
    auto* slider = child<CSlider>(m_palette, "angleSlider");
    QTest::mouseClick(child<QToolButton>(slider, "sliderUpButton"), Qt::LeftButton);
    settle();
    clickTool("horizonHTool", false);
    QVERIFY(host()->currentCorrectionId() != "Horizon");
    m_module->resetModule();
    settle();
    QCOMPARE(slider->value(), 0);
    QCOMPARE(m_module->correctionMode(), int(CHorizonCorrection::NoCorrection));
    QCOMPARE(m_module->rotationAngle(), 0.0);
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), 0.0);
    m_module->touchAdditionalControl(QString());
    QVERIFY(!engine()->getLastTransformInParams().GetValueForKey("HorizonChangedBySlider").IsValid());
}

// The vertical and back: each tool gets its default line, because a default line empties the memory.
void TestHorizonCorrection::switchingToolsGivesDefaultLines()
{
    clickTool("horizonHTool");
    CCorrectionItems* items = m_module->afterSceneItems();
    const QRectF r = m_window->resultScene()->sceneRect();
    items->m_rightTop->setPosFromScript(items->m_rightTop->pos() + QPointF(0, 40));
    settle();
    clickTool("horizonVTool");
    QVERIFY(!child<QToolButton>(m_palette, "horizonHTool")->isChecked());
    QCOMPARE(undo()->lastCommandText(), QString("Activate vertical correction"));
    QCOMPARE(m_module->correctionMode(), int(CHorizonCorrection::VerticalLevel));
    const QPointF top = items->m_leftTop->pos(), bottom = items->m_rightTop->pos();
    QVERIFY(std::abs(top.x() - bottom.x()) < 1.0);
    QVERIFY(std::abs(top.y() - r.height() / 4) < 1.0 && std::abs(bottom.y() - r.height() * 3 / 4) < 1.0);
    clickTool("horizonVTool", false);
    QCOMPARE(undo()->lastCommandText(), QString("Apply vertical correction"));
}

void TestHorizonCorrection::itemSetMemory()
{
    clickTool("horizonHTool");
    auto* items = m_module->afterLevelItems();
    items->m_leftTop->setPos(10, 20);
    items->m_rightTop->setPos(30, 40);
    items->savePoints(1, 2.5);
    items->m_leftTop->setPos(11, 21);
    items->savePoints(1, 2.5);
    items->m_leftTop->setPos(0, 0);
    QVERIFY(!items->tryToRestoresavedPoints(1, 2.6));
    QVERIFY(!items->tryToRestoresavedPoints(2, 2.5));
    QCOMPARE(items->m_leftTop->pos(), QPointF(0, 0));
    QVERIFY(items->tryToRestoresavedPoints(1, 2.5));
    QCOMPARE(items->m_leftTop->pos(), QPointF(11, 21));
    QCOMPARE(items->m_rightTop->pos(), QPointF(30, 40));

    // The saved form: the count, the entries from the largest key down, then the base set's state.
    items->m_leftTop->setPos(1, 2);
    items->m_rightTop->setPos(3, 4);
    items->savePoints(2, -1.5);
    const QByteArray bytes = items->serialize();
    QDataStream in(bytes);
    quint32 count = 0;
    qint32 key2 = 0, key1 = 0;
    CHorizonCorrectionItems::SStoredData data2, data1;
    QByteArray base;
    in >> count >> key2 >> data2 >> key1 >> data1 >> base;
    QCOMPARE(count, 2u);
    QCOMPARE(key2, 2);
    QCOMPARE(data2.firstPoint, QPointF(1, 2));
    QCOMPARE(data2.angle, -1.5);
    QCOMPARE(key1, 1);
    QCOMPARE(data1.firstPoint, QPointF(11, 21));
    QVERIFY(in.atEnd());
    items->forgetSavedPoints();
    items->deserialize(bytes);
    QCOMPARE(items->storedData().size(), 2);
    QCOMPARE(items->serialize(), bytes);
    // A damaged state leaves the memory empty.
    items->deserialize(bytes.left(30));
    QVERIFY(items->storedData().isEmpty());
}

void TestHorizonCorrection::savedStateRoundTrip()
{
    clickTool("horizonHTool");
    CRectangleNode* node = m_module->beforeSceneItems()->m_leftTop;
    node->setPosFromScript(node->pos() + QPointF(0, 30));
    settle();
    const QByteArray state = m_module->serialize();
    QDataStream in(state);
    QVariantMap map;
    in >> map;
    for (const char* key : {"baseCorrection", "correctionMode", "rotationAngle", "intermediateRotationAngle",
                            "relayoutTool", "resetTool", "itemsOnBeforeScene", "itemsOnAfterScene"})
        QVERIFY2(map.contains(key), key);
    const double angle = m_module->rotationAngle();
    QVERIFY(std::abs(angle) > 1);
    const QVector<QPointF> line = levelLine(m_module->beforeSceneItems());
    m_module->resetModule();
    QCOMPARE(m_module->rotationAngle(), 0.0);
    m_module->deserialize(state, false, QString());
    QCOMPARE(m_module->rotationAngle(), angle);
    QCOMPARE(m_module->correctionMode(), int(CHorizonCorrection::HorizontalLevel));
    QCOMPARE(levelLine(m_module->beforeSceneItems()), line);
    QCOMPARE(m_module->serialize(), state);
}

void TestHorizonCorrection::toolPane()
{
    clickTool("horizonHTool");
    std::unique_ptr<QWidget> pane(m_module->createToolPaneWidget(nullptr));
    pane->show();
    auto* swatch = child<QLabel>(pane.get(), "colorPicker");
    QCOMPARE(swatch->toolTip(), QString("Line color "));
    QVERIFY(!child<QLabel>(pane.get(), "correctionIcon")->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(swatch->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::blue));
    // A right press opens the colour dialog too; cancelling changes nothing.
    QSignalSpy colours(pane.get(), SIGNAL(onColorChanged(QColor)));
    QTimer::singleShot(200, [] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QTest::mouseClick(swatch, Qt::RightButton);
    QCOMPARE(colours.count(), 0);
    // Choosing a colour stores it and recolours the line.
    QTimer::singleShot(200, [] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(QColor("#ff8000"));
            dialog->accept();
        }
    });
    QTest::mouseClick(swatch, Qt::LeftButton);
    QCOMPARE(colours.count(), 1);
    QCOMPARE(ZYX_zox2::CSettings().value("ZyxEdgePenColor").toString(), QString("#ff8000"));
    QCOMPARE(CHorizonCorrection::toolColorFromSettings(), QColor("#ff8000"));
    m_module->setToolColor(Qt::blue);
    // Unknown keys are ignored; restoring never shows or hides Preview.
    auto* preview = child<QPushButton>(pane.get(), "previewButton");
    const bool visible = preview->isVisible();
    static_cast<CHorizonToolPane*>(pane.get())
        ->onDeserializeToolPaneData(QVariantMap{{"PreviewButtonEnabled", true}, {"toolStackWidget", 1}});
    QVERIFY(preview->isEnabled());
    QCOMPARE(preview->isVisible(), visible);
}

// The palette's saved state holds the two level buttons; restoring sets only the buttons it names and
// reports nothing.
void TestHorizonCorrection::paletteState()
{
    auto* ui = qobject_cast<ISerializableUiInterface*>(m_palette);
    QVERIFY(ui);
    auto* horizontal = child<QToolButton>(m_palette, "horizonHTool");
    auto* vertical = child<QToolButton>(m_palette, "horizonVTool");
    clickTool("horizonHTool");
    const int steps = undo()->undoStack()->count();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QVariantMap{{"ui.horizonVTool", true}};
    ui->deserializeUiState(bytes);
    QVERIFY(horizontal->isChecked());
    QVERIFY(vertical->isChecked());
    QCOMPARE(m_module->correctionMode(), int(CHorizonCorrection::HorizontalLevel));
    QCOMPARE(undo()->undoStack()->count(), steps);
    QDataStream in(ui->serializeUiState());
    QVariantMap map;
    in >> map;
    QCOMPARE(map, (QVariantMap{{"ui.horizonHTool", true}, {"ui.horizonVTool", true}}));
}

// Work in one module leaves the other's settings alone; undo and redo across both give the engine's
// dictionary back exactly.
void TestHorizonCorrection::acrossModules()
{
    QWidget* distortion = child<QWidget>(m_column.data(), "DistortionSettings");
    auto* slider = child<CSlider>(m_palette, "angleSlider");
    QStringList dictionaries{engine()->getAfterDictionary()};
    const QList<QPair<QWidget*, const char*>> clicks{{distortion, "manualDistortion"},
                                                     {m_palette, "horizonHTool"},
                                                     {slider, "sliderUpButton"},
                                                     {distortion, "toolButtonPincushion"},
                                                     {m_palette, "horizonVTool"}};
    for (const auto& click : clicks) {
        QTest::mouseClick(child<QToolButton>(click.first, click.second), Qt::LeftButton);
        settle();
        dictionaries << engine()->getAfterDictionary();
    }
    QCOMPARE(engineEntry("DistortionType"), QString("\"Pincushion\""));
    // The other tool keeps the angle the slider set.
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), 0.1);
    QCOMPARE(m_module->correctionMode(), int(CHorizonCorrection::VerticalLevel));
    QCOMPARE(undo()->undoStack()->count(), clicks.size());
    for (int i = dictionaries.size() - 2; i >= 0; --i) {
        undo()->undo();
        settle();
        QCOMPARE(engine()->getAfterDictionary(), dictionaries.at(i));
    }
    for (int i = 1; i < dictionaries.size(); ++i) {
        undo()->redo();
        settle();
        QCOMPARE(engine()->getAfterDictionary(), dictionaries.at(i));
    }
    QCOMPARE(qobject_cast<CDistortionCorrection*>(host()->module("Distortion")->object())->selectedDistortionType(),
             int(CDistortionCorrection::Pincushion));
    QCOMPARE(m_module->correctionMode(), int(CHorizonCorrection::VerticalLevel));
}

// An angle a script sets through the engine while the level tool is open is the module's: the slider
// shows it, the line is laid level on the result instead of levelling the angle away, and the next
// slider step starts from it.
void TestHorizonCorrection::angleSetThroughTheEngine()
{
    clickTool("horizonHTool");
    auto* slider = child<CSlider>(m_palette, "angleSlider");
    QVERIFY(QMetaObject::invokeMethod(engine(), "onCEPropertyFloatChanged", Q_ARG(QString, "KeystoningHorizon"),
                                      Q_ARG(float, 2.5f)));
    settle();
    QCOMPARE(m_module->rotationAngle(), 2.5);
    QCOMPARE(slider->value(), 25);
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), 2.5);
    bool ok = false;
    const double residual = m_module->computeRotationAngle(m_module->afterSceneItems(), true, &ok);
    QVERIFY(ok);
    QVERIFY2(std::abs(residual) < 0.01, qPrintable(QString::number(residual)));
    QTest::mouseClick(child<QToolButton>(slider, "sliderUpButton"), Qt::LeftButton);
    settle();
    QCOMPARE(m_module->rotationAngle(), 2.6);
    QCOMPARE(engineEntry("KeystoningHorizon").toDouble(), 2.6);
    m_module->resetModule();
    settle();
}

ZYX_MODULE_TEST_MAIN(TestHorizonCorrection)

#include "tst_horizonCorrection.moc"

// A level line off the picture's middle, then the lens correction raised by keys while the level tool is
// open: however the engine's results fall between the keys, the line ends level on the corrected
// picture, with one angle.
void TestHorizonCorrection::levelAfterOtherCorrections_data()
{
    QTest::addColumn<bool>("waitEachKey");
    QTest::newRow("each key's result awaited") << true;
    QTest::newRow("keys at once") << false;
}

void TestHorizonCorrection::levelAfterOtherCorrections()
{
    QFETCH(bool, waitEachKey);
    if (!engine()->isPictureLoaded()) {
        QVERIFY(engine()->openFile(m_photo));
        settle();
    }
    QWidget* lens = child<QWidget>(m_column.data(), "DistortionSettings");
    QTest::mouseClick(child<QToolButton>(lens, "manualDistortion"), Qt::LeftButton);
    settle();
    clickTool("horizonHTool");
    const QRectF r = m_window->initialScene()->sceneRect();
    // As the automation places them.
    m_module->beforeSceneItems()->m_leftTop->setPosFromScript(QPointF(r.width() * 0.1, r.height() * 0.9));
    settle();
    m_module->beforeSceneItems()->m_rightTop->setPosFromScript(QPointF(r.width() * 0.6, r.height() * 0.82));
    settle();
    auto* bar = child<QSlider>(lens, "manualDistorsionIntensity_Slider");
    bar->setFocus();
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(bar, Qt::Key_PageUp);
        if (waitEachKey)
            settle();
    }
    settle();
    QCOMPARE(engineEntry("DistortionIntensity").toDouble(), 1.0);
    bool ok = false;
    const double residual = m_module->computeRotationAngle(m_module->afterSceneItems(), true, &ok);
    QVERIFY(ok);
    QVERIFY2(std::abs(residual) < 0.01, qPrintable(QString::number(residual)));
    static double angle = qQNaN();
    if (qIsNaN(angle))
        angle = m_module->rotationAngle();
    QVERIFY2(std::abs(m_module->rotationAngle() - angle) < 0.01,
             qPrintable(QStringLiteral("%1 after %2").arg(m_module->rotationAngle()).arg(angle)));
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(bar, Qt::Key_PageDown);
    m_module->resetModule();
    settle();
}
