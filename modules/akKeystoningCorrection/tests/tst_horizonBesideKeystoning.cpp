// The keystoning and horizon corrections side by side in the settings column, driven by clicks, drags and
// keys: the horizon levelled before and after a rectangle, the keystoning switched off and
// on, its changed-by flags, both kinds of reset, a line dragged along the corrected picture's border,
// the arrow keys' limit at the image border and the loupe following an arrow-key move.

#include "CBaseCorrectionGlobalData.h"
#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "CSlider.h"
#include "CUndoController.h"
#include "Edge.h"
#include "HorizonCorrection.h"
#include "ImageBoundGeometry.h"
#include "KeystoningCorrection.h"
#include "KeystoningCorrectionItems.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"
#include "application.h"
#include "correctionModuleHost.h"
#include "correctionModuleIds.h"
#include "moduleTestSupport.h"
#include "testCorrectionModule.h"
#include "testSupport.h"
#include "viewInput.h"
#include "viewTestWindow.h"

#include "BaseGraphicsScene.h"
#include "BaseGraphicsView.h"
#include "BeforeAfterView.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <utilsDll/settings.h>

#include <QCheckBox>
#include <QGraphicsItemGroup>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace {

CCorrectionModuleHost* host()
{
    return CCorrectionModuleHost::instance();
}

CProcessEngine* engine()
{
    return static_cast<CProcessEngine*>(getProcessEngine());
}

Zyx::Value engineValue(const char* key)
{
    return engine()->getLastTransformInParams().GetValueForKey(key);
}

// A parameter's text in the engine's current dictionary; empty when it is not there.
QString engineEntry(const QString& key)
{
    const QRegularExpression entry(key + "\\s*=\\s*(\"[^\"]*\"|true|false|[-0-9.eE]+)");
    const QRegularExpressionMatch match = entry.match(engine()->getAfterDictionary());
    return match.hasMatch() ? match.captured(1) : QString();
}

// The tilt from the horizontal, in degrees, of a line between two photograph points once corrected.
double correctedTilt(const QPointF& a, const QPointF& b)
{
    const QPointF p = engine()->mapPoint(a, PointMappingMode::InputToResult);
    const QPointF q = engine()->mapPoint(b, PointMappingMode::InputToResult);
    return std::atan2(q.y() - p.y(), q.x() - p.x()) * 180 / M_PI;
}

} // namespace

class TestHorizonBesideKeystoning : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void horizonAndRectangleInEitherOrder_data();
    void horizonAndRectangleInEitherOrder();
    void switchedOffAndOn_data();
    void switchedOffAndOn();
    void changedFlags_data();
    void changedFlags();
    void resetModule_data();
    void resetModule();
    void lineAlongTheBorder();
    void arrowKeysStopAtTheImageBorder();
    void loupeFollowsArrowKeys_data();
    void loupeFollowsArrowKeys();

private:
    template <typename T> T* child(QObject* parent, const char* name)
    {
        T* found = parent->findChild<T*>(name);
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    void click(const char* palette, const char* button)
    {
        QTest::mouseClick(child<QToolButton>(child<QWidget>(m_column.data(), palette), button), Qt::LeftButton);
    }
    void clickPaneBox(const char* pane)
    {
        auto* box = child<QCheckBox>(child<QWidget>(m_column.data(), pane), "checkBoxEnabled");
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, box->height() / 2));
    }
    void apply(ICorrectionModuleInterface* module)
    {
        std::unique_ptr<QWidget> pane(module->createToolPaneWidget(nullptr));
        pane->show();
        QTest::mouseClick(child<QPushButton>(pane.get(), "applyButton"), Qt::LeftButton);
    }
    void settle() { QVERIFY(waitForIdle(*engine())); }

    QTemporaryDir m_folder;
    CBaseCorrectionGlobalData* m_pixmaps = nullptr;
    CViewTestWindow* m_window = nullptr;
    CKeystoningCorrection* m_keystoning = nullptr;
    CHorizonCorrection* m_horizon = nullptr;
    QScopedPointer<CSettingsWidget> m_column;
};

void TestHorizonBesideKeystoning::initTestCase()
{
    ZYX_zox2::CSettings().clear();
    const QString photo = m_folder.filePath("facade.jpg");
    QVERIFY(writeSamplePhotograph(photo));
    m_pixmaps = new CBaseCorrectionGlobalData;
    m_window = new CViewTestWindow(engine(), host());
    host()->initialize(m_window->initialScene(), m_window->resultScene());
    m_keystoning = new CKeystoningCorrection(m_pixmaps, 3);
    m_horizon = new CHorizonCorrection(m_pixmaps, 4);
    host()->addCorrectionModule(ICorrectionModuleInterfacePtr(m_keystoning));
    host()->addCorrectionModule(ICorrectionModuleInterfacePtr(m_horizon));
    CUndoController* undo = CUndoController::instance().get();
    undo->setProcessEngine(engine());
    undo->addSerializable(engine());
    undo->addSerializable(host());
    m_column.reset(new CSettingsWidget);
    m_column->addCorrectionModules(host()->correctionModules(), host());
    // The corrections' rules look at the crop module, which the program always has: a stand-in, switched off.
    host()->addCorrectionModule(
        ICorrectionModuleInterfacePtr(new CTestCorrectionModule(g_cropCorrectionId, CropModuleNumber, nullptr)));
    m_column->resize(300, 800);
    m_column->show();
    m_window->resize(1600, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(m_window->openImage(photo));
    settle();
}

void TestHorizonBesideKeystoning::cleanupTestCase()
{
    m_column.reset();
    delete m_window;
    delete m_pixmaps;
}

void TestHorizonBesideKeystoning::init()
{
    m_window->showDouble();
    host()->setSplitedMode();
    host()->resetBeforeImageOpen();
    for (const char* key : {Zyx::Keys::kKeystoningChangedByTool.key, Zyx::Keys::kKeystoningChangedBySlider.key})
        engine()->removeCEProperty(QString::fromLatin1(key));
    CUndoController::instance()->resetUndoStack();
    CUndoController::instance()->createUndoCommand("Image is opened");
    settle();
}

// A level line on a photograph line that leans by a little, then a rectangle that already takes the
// lean out, or the other way round: the line ends level and the angle on top of the rectangle is
// nothing, whatever the order and however quickly the second tool follows the first.
void TestHorizonBesideKeystoning::horizonAndRectangleInEitherOrder_data()
{
    QTest::addColumn<bool>("horizonFirst");
    QTest::addColumn<bool>("waitForTheEngine");
    QTest::newRow("horizon, then rectangle") << true << true;
    QTest::newRow("horizon, then rectangle at once") << true << false;
    QTest::newRow("rectangle, then horizon") << false << true;
}

void TestHorizonBesideKeystoning::horizonAndRectangleInEitherOrder()
{
    QFETCH(bool, horizonFirst);
    QFETCH(bool, waitForTheEngine);
    // A rectangle on the photograph turned by 1.5 degrees about its centre, and its top edge as level line.
    const QSize size = engine()->getOriginalImageSize();
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    QTransform turn;
    turn.translate(centre.x(), centre.y()).rotate(-1.5).translate(-centre.x(), -centre.y());
    const QPointF lt = turn.map(centre + QPointF(-500, -300)), rt = turn.map(centre + QPointF(500, -300));
    const QPointF lb = turn.map(centre + QPointF(-500, 300)), rb = turn.map(centre + QPointF(500, 300));
    auto rectangle = [&] {
        click("KeystoningSettings", "rectTool");
        if (waitForTheEngine)
            settle();
        CCorrectionItems* items = m_keystoning->beforeSceneItems();
        items->m_leftTop->setPosFromScript(lt);
        items->m_leftBottom->setPosFromScript(lb);
        items->m_rightBottom->setPosFromScript(rb);
        items->m_rightTop->setPosFromScript(rt);
        apply(m_keystoning);
    };
    auto horizon = [&] {
        click("HorizonSettings", "horizonHTool");
        if (waitForTheEngine)
            settle();
        m_horizon->beforeSceneItems()->m_leftTop->setPosFromScript(lt);
        m_horizon->beforeSceneItems()->m_rightTop->setPosFromScript(rt);
        apply(m_horizon);
    };
    if (horizonFirst) {
        horizon();
        rectangle();
    } else {
        rectangle();
        horizon();
    }
    settle();
    const double angle = m_horizon->rotationAngle();
    QVERIFY2(std::abs(angle) < 0.05, qPrintable(QString::number(angle)));
    QVERIFY(std::abs(engineEntry("KeystoningHorizon").toDouble() - angle) < 1e-3);
    const double tilt = correctedTilt(lt, rt);
    QVERIFY2(std::abs(tilt) < 0.05, qPrintable(QString::number(tilt)));
}

// The panel's box switches the perspective off and on: the engine forgets the tool's mode and the
// sliders' values and gets them back; the shared correction stays on while the horizon needs it.
void TestHorizonBesideKeystoning::switchedOffAndOn_data()
{
    QTest::addColumn<bool>("horizonOn");
    QTest::newRow("horizon off") << false;
    QTest::newRow("horizon on") << true;
}

void TestHorizonBesideKeystoning::switchedOffAndOn()
{
    QFETCH(bool, horizonOn);
    if (horizonOn) {
        click("HorizonSettings", "horizonHTool");
        settle();
        apply(m_horizon);
    }
    click("KeystoningSettings", "rectTool");
    settle();
    auto* slider = child<CSlider>(m_column.data(), "sliderUpDown");
    QTest::mouseClick(child<QToolButton>(slider, "sliderUpButton"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(slider, "sliderUpButton"), Qt::LeftButton);
    settle();
    QCOMPARE(engineValue("KeystoningUpDown").AsInt(), 2);

    clickPaneBox("KeystoningPane");
    settle();
    QVERIFY(!host()->isModuleEnabled("Keystoning"));
    QCOMPARE(engineValue("KeystoningActive").AsBool(), horizonOn);
    QCOMPARE(engineValue("KeystoningUpDown").AsInt(), 0);
    QCOMPARE(engineValue("KeystoningBlendingIntensity").AsInt(), 100);
    QCOMPARE(QString::fromStdString(engineValue("KeystoningMode").AsString()), QString());

    clickPaneBox("KeystoningPane");
    settle();
    QVERIFY(host()->isModuleEnabled("Keystoning"));
    QVERIFY(engineValue("KeystoningActive").AsBool());
    QCOMPARE(engineValue("KeystoningUpDown").AsInt(), 2);
    QCOMPARE(QString::fromStdString(engineValue("KeystoningMode").AsString()), QString("Rectangle"));
}

// Apply and a touch of an additional control report what changed the perspective since the last reset.
void TestHorizonBesideKeystoning::changedFlags_data()
{
    QTest::addColumn<bool>("drag");
    QTest::addColumn<bool>("slider");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("touch");
    QTest::newRow("drag, apply") << true << false << false << false;
    QTest::newRow("slider, apply") << false << true << false << false;
    QTest::newRow("both, touch") << true << true << false << true;
    QTest::newRow("both, reset, apply") << true << true << true << false;
}

void TestHorizonBesideKeystoning::changedFlags()
{
    QFETCH(bool, drag);
    QFETCH(bool, slider);
    QFETCH(bool, reset);
    QFETCH(bool, touch);
    click("KeystoningSettings", "rectTool");
    settle();
    if (drag) {
        CRectangleNode* node = m_keystoning->beforeSceneItems()->m_leftTop;
        QGraphicsView* view = m_window->initialView();
        dragWithLeftButton(view->viewport(), view->mapFromScene(node->pos()),
                           view->mapFromScene(node->pos() + QPointF(40, 20)));
    }
    if (slider)
        QTest::mouseClick(child<QToolButton>(child<CSlider>(m_column.data(), "sliderLeftRight"), "sliderUpButton"),
                          Qt::LeftButton);
    settle();
    if (reset)
        m_keystoning->resetModule();
    if (touch)
        m_keystoning->touchAdditionalControl(QString());
    else
        apply(m_keystoning);
    settle();
    QCOMPARE(engineValue("KeystoningChangedByTool").AsBool(), drag && !reset);
    QCOMPARE(engineValue("KeystoningChangedBySlider").AsBool(), slider && !reset);
}

// The panel's Reset: with the tool open it puts the default points back and keeps the tool; after the
// tool was applied it forgets the tool, and the next choice starts from the default points.
void TestHorizonBesideKeystoning::resetModule_data()
{
    QTest::addColumn<bool>("toolOpen");
    QTest::newRow("tool open") << true;
    QTest::newRow("tool applied") << false;
}

void TestHorizonBesideKeystoning::resetModule()
{
    QFETCH(bool, toolOpen);
    click("KeystoningSettings", "verticalTool");
    settle();
    CCorrectionItems* items = m_keystoning->beforeSceneItems();
    const QPointF start = items->m_rightBottom->pos();
    items->m_rightBottom->setPosFromScript(start + QPointF(-60, -30));
    settle();
    if (!toolOpen) {
        apply(m_keystoning);
        settle();
    }
    QTest::mouseClick(child<QPushButton>(child<QWidget>(m_column.data(), "KeystoningPane"), "pushButtonReset"), Qt::LeftButton);
    settle();
    QGraphicsItemGroup* group = host()->beforeSceneGroup("Keystoning");
    if (toolOpen) {
        QCOMPARE(m_keystoning->correctionMode(), int(CKeystoningCorrection::VerticalLines));
        QVERIFY(group->isVisible());
        QCOMPARE(items->m_rightBottom->pos(), start);
        QCOMPARE(QString::fromStdString(engineValue("KeystoningMode").AsString()), QString("Parallel"));
    } else {
        QCOMPARE(m_keystoning->correctionMode(), int(CKeystoningCorrection::NoCorrection));
        QVERIFY(!group->isVisible());
        QCOMPARE(QString::fromStdString(engineValue("KeystoningMode").AsString()), QString());
        items->m_rightBottom->setPos(start + QPointF(-60, -30));
        click("KeystoningSettings", "verticalTool");
        settle();
        QCOMPARE(items->m_rightBottom->pos(), start);
    }
}

// A line dragged up along the corrected picture's top border stays on the image and keeps its length.
void TestHorizonBesideKeystoning::lineAlongTheBorder()
{
    m_window->showSingle();
    host()->setSingleMode();
    click("KeystoningSettings", "horizontalTool");
    settle();
    CCorrectionItems* items = m_keystoning->afterSceneItems();
    const double length = QLineF(items->m_leftTop->pos(), items->m_rightTop->pos()).length();
    QGraphicsView* view = m_window->singleView();
    const QPoint grip = view->mapFromScene((items->m_leftTop->pos() + items->m_rightTop->pos()) / 2);
    dragWithLeftButton(view->viewport(), grip, QPoint(grip.x() + 30, 1), 12);
    const QRectF image(QPointF(0, 0), QSizeF(engine()->getOriginalImageSize()));
    for (CRectangleNode* node : {items->m_leftTop, items->m_rightTop}) {
        const QPointF onImage = engine()->mapPoint(node->pos(), PointMappingMode::ResultToInput);
        QVERIFY2(isPointInRectOrNearBorder(image, onImage),
                 qPrintable(QString("%1,%2").arg(onImage.x()).arg(onImage.y())));
    }
    QVERIFY(std::abs(QLineF(items->m_leftTop->pos(), items->m_rightTop->pos()).length() - length) < 1.0);
    QVERIFY(items->m_leftTop->pos().y() < 20);
}

// On the corrected picture the arrow keys take a point at most to just under 6 pixels beyond the image.
// A vertical perspective narrows the picture's bottom, so there the image's left border lies inside the
// corrected picture's scene and only the image rule can stop the point.
void TestHorizonBesideKeystoning::arrowKeysStopAtTheImageBorder()
{
    auto* slider = child<CSlider>(m_column.data(), "sliderUpDown");
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(child<QToolButton>(slider, "sliderUpButton"), Qt::LeftButton);
    m_window->showSingle();
    host()->setSingleMode();
    click("KeystoningSettings", "rectTool");
    settle();
    const QSize size = engine()->getOriginalImageSize();
    const QPointF start = engine()->mapPoint(QPointF(2, size.height() - 40), PointMappingMode::InputToResult);
    const QRectF scene = m_window->resultScene()->sceneRect();
    QVERIFY2(start.x() - scene.left() > 20, qPrintable(QString("%1 in %2").arg(start.x()).arg(scene.left())));
    CRectangleNode* node = m_keystoning->afterSceneItems()->m_leftBottom;
    node->setPosFromScript(start);
    settle();
    m_window->singleView()->setFocus();
    node->setFocus();
    for (int i = 0; i < 16; ++i)
        QTest::keyClick(m_window->singleView()->viewport(), Qt::Key_Left);
    const double x = engine()->mapPoint(node->pos(), PointMappingMode::ResultToInput).x();
    QVERIFY2(x > -6 && x < -3, qPrintable(QString::number(x)));
}

// An arrow-key move of a handle shows its new surroundings in the loupe, on the before view and on the
// corrected picture, whichever window was active last.
void TestHorizonBesideKeystoning::loupeFollowsArrowKeys_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("before view") << false;
    QTest::newRow("corrected picture") << true;
}

void TestHorizonBesideKeystoning::loupeFollowsArrowKeys()
{
    QFETCH(bool, single);
    if (single) {
        m_window->showSingle();
        host()->setSingleMode();
    }
    click("KeystoningSettings", "rectTool");
    settle();
    CRectangleNode* node = (single ? m_keystoning->afterSceneItems() : m_keystoning->beforeSceneItems())->m_rightTop;
    CBaseGraphicsView* view = single ? static_cast<CBaseGraphicsView*>(m_window->singleView()) : m_window->initialView();
    view->setFocus();
    node->setFocus();
    // Giving the point the focus has centred the loupe on it already; what counts is the key's move.
    QSignalSpy loupe(view, SIGNAL(mouseOnScenePoint(QPointF, bool, bool)));
    QTest::keyClick(view->viewport(), Qt::Key_Down);
    QCOMPARE(loupe.count(), 1);
    QCOMPARE(loupe.first().at(0).toPointF(), node->pos());
    QCOMPARE(loupe.first().at(1).toBool(), !single);
    QCOMPARE(loupe.first().at(2).toBool(), true);
}

ZYX_MODULE_TEST_MAIN(TestHorizonBesideKeystoning)

#include "tst_horizonBesideKeystoning.moc"
