// Rules the user meets around the crop: which orientation a chosen ratio takes, the palette locked by
// the perspective tools and by a distortion that bends the picture, the fit test's near band, a turn
// refused because the turned body would leave the picture, a fresh body when the scene changes shape,
// and the saved size of a ratio crop.
#include "tst_cropCorrection.h"

#include "BaseCorrectionModule.h"
#include "BaseGraphicsScene.h"
#include "CProcessEngine.h"
#include "CropSettings.h"
#include "ProcessEngineTypes.h"
#include "correctionModuleHost.h"
#include "ImageBoundGeometry.h"
#include "viewTestWindow.h"

#include <QImageReader>
#include <QScopedPointer>
#include <QtTest>

using NormalizedCropRect = CCropCorrection::NormalizedCropRect;

namespace {

// Sends the activation only when another correction, or none, is current, so a test can call it
// whatever the test before it left behind.
void makeCropCurrent(CropTestFixture& fixture)
{
    if (CCorrectionModuleHost::instance()->currentCorrectionId() != g_cropCorrectionId)
        fixture.activity(g_userActivitySpecificCorrectionActivated);
}

// The next picture of the size, unless it is open already without a correction.
bool uncorrectedPicture(CropTestFixture& fixture, QSize size)
{
    // Equal original and result sizes are taken to mean that no correction is in force. A crop or
    // a quarter turn left by an earlier test makes them differ, as 640 x 480 turned gives 480 x
    // 640, and the picture is opened again.
    CProcessEngine* engine = fixture.engine();
    if (engine->getOriginalImageSize() == size && engine->getCashedSizeOfProcessedResultImage() == size)
        return true;
    return fixture.openPhotograph(size) && engine->getCashedSizeOfProcessedResultImage() == size;
}

// A geometric tool that only takes its turn as the current correction, as the perspective tools do.
class GeometricToolStandIn : public CBaseCorrectionModule
{
public:
    // The id is what the host and the palette tell tools apart by, so one class can stand for both
    // the keystoning and the horizon tool.
    GeometricToolStandIn(const QString& id, int number) : CBaseCorrectionModule(number), m_id(id) {}
    QString id() override { return m_id; }
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    void deserialize(const QByteArray&, bool, const QString&) override {}
    QWidget* createToolPaneWidget(QWidget*) override { return nullptr; }
    void updateToolPane(QLayout*) override {}
    void setSingleMode() override {}
    void setSplitedMode() override {}
    void activateSpecificCorrection(const QString&) override {}
    void touchAdditionalControl(const QString&) override {}
    void resetModule() override {}
    void resetCurrentCorrection() override {}
    void applyCurrentCorrection(bool*) override {}
    QWidget* createSettingsWidget(QWidget*) override { return nullptr; }
    bool isAvailable() override { return true; }
    QString moduleDisplayName() const override { return m_id; }

protected:
    void doInitialize() override {}

private:
    QString m_id;
};

// The host is a single instance and nothing here takes a tool out again, so the tool outlives the
// data row that added it. Without the search by id, each further row would add another module with
// the same id.
void hostGeometricTool(const QString& id, int number)
{
    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    for (const ICorrectionModuleInterfacePtr& module : host->correctionModules())
        if (module->id() == id)
            return;
    host->addCorrectionModule(ICorrectionModuleInterfacePtr(new GeometricToolStandIn(id, number)));
}

} // namespace

void TestCropCorrection::ratioChoiceOrientation_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("before"); // the engine's ratio when the user chooses
    QTest::addColumn<QString>("choice"); // as the palette sends it
    QTest::addColumn<double>("sent");
    const QSize landscape(640, 480);
    const QSize portrait(480, 640);
    // "Preserve" is sent as 0 and takes the picture's own ratio, turned to the orientation of the
    // ratio in force: 640 / 480 gives 1.333, and with 0.5 in force it becomes 0.75. A ratio of 0
    // has no orientation, so the picture's shape stands.
    QTest::newRow("Preserve, landscape picture, no ratio yet") << landscape << 0.0 << "0" << 4.0 / 3;
    QTest::newRow("Preserve, landscape picture, a portrait ratio wins") << landscape << 0.5 << "0" << 0.75;
    QTest::newRow("3:2 in a portrait ratio turns") << landscape << 0.5 << "1.5" << 1 / 1.5;
    QTest::newRow("2 in the engine's 0.5 stays 0.5") << landscape << 0.5 << "2" << 0.5;
    QTest::newRow("Unconstrained is never turned") << landscape << 0.5 << "-1" << -1.0;
    QTest::newRow("Preserve, portrait picture, no ratio yet") << portrait << 0.0 << "0" << 0.75;
    // A square ratio has no orientation either, so the portrait picture decides: 480 / 640 = 0.75.
    QTest::newRow("Preserve, portrait picture, square ratio") << portrait << 1.0 << "0" << 0.75;
    QTest::newRow("Preserve, portrait picture, a landscape ratio wins") << portrait << 1.5 << "0" << 4.0 / 3;
    // -1 stands for unconstrained and says nothing about orientation. The choice of 1.5 therefore
    // follows the portrait picture and is sent as 0.667.
    QTest::newRow("3:2 unconstrained before: the portrait picture decides") << portrait << -1.0 << "1.5" << 1 / 1.5;
}

void TestCropCorrection::ratioChoiceOrientation()
{
    QFETCH(QSize, picture);
    QFETCH(double, before);
    QFETCH(QString, choice);
    QVERIFY(uncorrectedPicture(m_fixture, picture));
    makeCropCurrent(m_fixture);
    // The starting ratio goes straight to the engine, since sending it as a user's choice would
    // let the rule under test turn it. It is written after the crop becomes current, so activation
    // cannot replace it, and is read back before the choice is made.
    Zyx::Dictionary ratio;
    ratio.SetValueForKey("CropRatio", Zyx::Value(before));
    m_fixture.engine()->addCEDictionaryParameters(ratio);
    QCOMPARE(m_fixture.engineRatio(), before);
    m_fixture.activity(g_userActivityAdditionalControlTouched, choice);
    QTEST(m_fixture.engineRatio(), "sent");
}

void TestCropCorrection::paletteLockedByOtherTools_data()
{
    QTest::addColumn<QString>("tool");       // made current; empty: the crop stays current
    QTest::addColumn<QString>("distortion"); // made active; empty: none
    QTest::addColumn<bool>("typeLocked");    // the correction type is fixed to automatic
    QTest::addColumn<bool>("constraintLocked");
    QTest::addColumn<bool>("constrained");   // the constraint still holds afterwards
    // The perspective tools force the automatic type but keep the constraint: its box is disabled
    // while still checked. The distortion rows differ: the type stays manual, and where the
    // constraint is locked it is also dropped.
    QTest::newRow("keystoning tool current") << g_keystoningCorrectionId << QString() << true << true << true;
    QTest::newRow("horizon tool current") << g_horizonCorrectionId << QString() << true << true << true;
    QTest::newRow("automatic distortion") << QString() << "Auto" << false << true << false;
    QTest::newRow("barrel distortion") << QString() << "Barrel" << false << true << false;
    QTest::newRow("fisheye distortion") << QString() << "Fisheye" << false << true << false;
    QTest::newRow("pincushion distortion leaves the constraint") << QString() << "Pincushion" << false << false << true;
}

void TestCropCorrection::paletteLockedByOtherTools()
{
    QFETCH(QString, tool);
    QFETCH(QString, distortion);
    QFETCH(bool, typeLocked);
    QFETCH(bool, constraintLocked);
    QVERIFY(uncorrectedPicture(m_fixture, QSize(640, 480)));
    hostGeometricTool(g_keystoningCorrectionId, 3);
    hostGeometricTool(g_horizonCorrectionId, 2);
    QScopedPointer<QWidget> widget(m_fixture.module()->createSettingsWidget(nullptr));
    auto* palette = qobject_cast<CCropSettings*>(widget.data());
    QVERIFY(palette);
    palette->show();
    QVERIFY(QTest::qWaitForWindowExposed(palette));
    Ui_CCropSettings& ui = palette->ui;
    // A click on a checked button would apply the crop and leave no correction current, so the
    // button is clicked only when it is up.
    if (!ui.cropTool->isChecked())
        QTest::mouseClick(ui.cropTool, Qt::LeftButton);
    QCOMPARE(CCorrectionModuleHost::instance()->currentCorrectionId(), g_cropCorrectionId);
    // A manual crop inside the picture, constrained to it, chosen in the palette.
    ui.comboBoxCorrectionType->setFocus();
    // Index 0 is the automatic type and 1 the manual one, so a single Down key is enough, and it
    // is sent only from index 0.
    if (ui.comboBoxCorrectionType->currentIndex() == 0)
        QTest::keyClick(ui.comboBoxCorrectionType, Qt::Key_Down);
    QCOMPARE(m_fixture.module()->cropTypeId(), g_cropTypeManual);
    // The body is placed well inside the picture before the constraint is switched on.
    // Constraining a body that does not fit would switch the crop to automatic, and the type
    // checks below would have no manual crop to start from.
    m_fixture.placeBody(QRectF(100, 100, 300, 200));
    if (!ui.cbConstrainToImage->isChecked())
        QTest::mouseClick(ui.cbConstrainToImage, Qt::LeftButton);
    QVERIFY(m_fixture.module()->isConstrainToImage());

    CProcessEngine* engine = m_fixture.engine();
    if (!distortion.isEmpty()) {
        engine->onCEPropertyStringChanged("DistortionType", distortion);
        engine->onCEPropertyBoolChanged("DistortionActive", true);
    }
    // The other tool reports its change through the host; the palette follows every such notification.
    const QString reporter = tool.isEmpty() ? g_cropCorrectionId : tool;
    CCorrectionModuleHost::instance()->processActionAndNotify(
        reporter, tool.isEmpty() ? g_userActivityAdditionalControlTouched : g_userActivitySpecificCorrectionActivated,
        QString());
    QCOMPARE(CCorrectionModuleHost::instance()->currentCorrectionId(), tool.isEmpty() ? g_cropCorrectionId : tool);
    QCOMPARE(ui.comboBoxCorrectionType->isEnabled(), !typeLocked);
    // The type was manual before the notification, so an automatic type here can only come from
    // the lock. The combo is compared separately because it has to show the module's type even
    // while disabled.
    QCOMPARE(m_fixture.module()->cropTypeId(), typeLocked ? g_cropTypeAuto : g_cropTypeManual);
    QCOMPARE(ui.comboBoxCorrectionType->currentIndex(), typeLocked ? 0 : 1);
    QCOMPARE(ui.cbConstrainToImage->isEnabled(), !constraintLocked);
    QTEST(m_fixture.module()->isConstrainToImage(), "constrained");
    QTEST(ui.cbConstrainToImage->isChecked(), "constrained");

    // The locks are lifted before the crop is reset: the tool gives up its turn, the distortion is
    // switched off, and only then are the free and automatic choices sent. The palette is still
    // alive and follows them, so its enabled box shows that the lock has gone.
    if (!tool.isEmpty())
        CCorrectionModuleHost::instance()->processActionAndNotify(tool, g_userActivityCorrectionApplyed, QString());
    engine->onCEPropertyBoolChanged("DistortionActive", false);
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropFreeToImage);
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropTypeAuto);
    QVERIFY(ui.cbConstrainToImage->isEnabled());
    QVERIFY(m_fixture.settle());
}

void TestCropCorrection::fitTestNearBand_data()
{
    QTest::addColumn<double>("outside"); // how far the body's left side lies left of the picture
    QTest::addColumn<bool>("fits");
    // The two rows lie on either side of the 6 unit band within which a side may stick out. On
    // this uncorrected picture one scene unit is one pixel.
    QTest::newRow("5 px outside counts as inside") << 5.0 << true;
    QTest::newRow("7 px outside does not") << 7.0 << false;
}

void TestCropCorrection::fitTestNearBand()
{
    QFETCH(double, outside);
    QFETCH(bool, fits);
    QVERIFY(uncorrectedPicture(m_fixture, QSize(640, 480)));
    m_fixture.manualCropWithRatio("-1");
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropFreeToImage);
    // With 5 outside, the body runs from -5 to 295 across and from 100 to 300 down. The other
    // three sides lie well within 640 x 480, so the left side alone decides the fit.
    m_fixture.placeBody(QRectF(-outside, 100, 300, 200));
    QCOMPARE(m_fixture.controller()->isMainRectInsideImage(), fits);
    // Constraining a body that does not fit hands the crop to the automatic rectangle.
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropConstrainToImage);
    // The fit is judged at the moment the constraint is sent. That is why the test frees the crop
    // before placing the body, and frees it again afterwards for the next row.
    QCOMPARE(m_fixture.module()->cropTypeId(), fits ? g_cropTypeManual : g_cropTypeAuto);
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropFreeToImage);
    QVERIFY(m_fixture.settle());
}

void TestCropCorrection::turnRefusedWhenItWouldLeaveThePicture()
{
    QVERIFY(uncorrectedPicture(m_fixture, QSize(640, 480)));
    m_fixture.applyStrongPerspective();
    m_fixture.manualCropWithRatio("1.5");
    QVERIFY(m_fixture.settle());
    CProcessEngine* engine = m_fixture.engine();
    const QRectF image(0, 0, 640, 480);
    // Read only after the perspective has settled, because the search below runs in coordinates of
    // the result, which need not have the size of the original.
    const QSize result = engine->getCashedSizeOfProcessedResultImage();
    // Maps each corner from the result back to the original picture and accepts it inside or near
    // the border. Being inside the result rectangle is not enough, as a corrected result can have
    // areas that no picture pixel fills.
    auto inPicture = [&](const QRectF& r) {
        for (const QPointF& corner : {r.bottomLeft(), r.bottomRight(), r.topLeft(), r.topRight()})
            if (!isPointInRectOrNearBorder(image, engine->mapPoint(corner, PointMappingMode::ResultToInput)))
                return false;
        return true;
    };
    // A landscape body inside the picture whose turn about its top-left corner leaves the picture
    // while staying inside the result.
    QRectF body;
    // The margin of 180 leaves room in the result for the landscape body, 150 wide, for the turned
    // one, 150 high, and for the drag target 170 below the top. The picture's edge is then the
    // only reason to refuse a turn. Both loops stop at the first body found.
    for (int y = 20; y + 180 < result.height() && body.isNull(); y += 10)
        for (int x = 20; x + 180 < result.width() && body.isNull(); x += 10) {
            const QRectF landscape(x, y, 150, 100);
            if (inPicture(landscape) && !inPicture(QRectF(x, y, 100, 150)))
                body = landscape;
        }
    QVERIFY(!body.isNull());
    const QPointF downwards = body.topLeft() + QPointF(20, 170); // far below, slightly right: asks for a turn

    // The constrained pass has to come first. A refused turn leaves the ratio at 1.5, but after a
    // free turn the engine holds 0.667, and choosing 1.5 would then be turned to 0.667 as well, so
    // the body would not start as landscape.
    for (const QString& constraint : {g_cropConstrainToImage, g_cropFreeToImage}) {
        m_fixture.activity(g_userActivityAdditionalControlTouched, "1.5");
        m_fixture.placeBody(body);
        m_fixture.activity(g_userActivityAdditionalControlTouched, constraint);
        QCOMPARE(m_fixture.module()->cropTypeId(), g_cropTypeManual);
        m_fixture.dragHandle("CropRightBottom", downwards);
        const bool turned = constraint == g_cropFreeToImage;
        // A ratio turned by a drag has passed through float. The comparison of doubles allows
        // about one part in 10^12, finer than float's rounding, so the expected value is rounded
        // the same way.
        QCOMPARE(m_fixture.engineRatio(), turned ? double(float(1 / 1.5)) : 1.5);
        QCOMPARE(m_fixture.body().height() > m_fixture.body().width(), turned);
        // Only the refused turn has to end with a body that fits. A free body may lie partly
        // outside the picture, so nothing is asked of it.
        QVERIFY(m_fixture.controller()->isMainRectInsideImage() || turned);
    }
    m_fixture.activity(g_userActivityAdditionalControlTouched, "-1");
}

void TestCropCorrection::freshBodyForANewSceneShape_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QRectF>("fractions");
    QTest::addColumn<QRectF>("expected"); // on a scene of 3000 x 1000
    const QRectF square(0.4, 0.2, 0.2, 0.6); // 600 x 600 on the new scene
    // The fractions give 600 x 600, which is not 3:2, so the body is replaced by one of 1000 x
    // 666.67. Centred, its left is (3000 - 1000) / 2 = 1000 and its top (1000 - 666.67) / 2 =
    // 166.67.
    QTest::newRow("manual 3:2, the fractions give a square: a centred body of the ratio")
        << g_cropTypeManual << "1.5" << square << QRectF(1000, 1000.0 / 6, 1000, 2000.0 / 3);
    // 0.3 of 3000 is 900 and 0.6 of 1000 is 600, which is 1.5 exactly, so no fresh body is needed.
    QTest::newRow("manual 3:2, the fractions still give 3:2: kept")
        << g_cropTypeManual << "1.5" << QRectF(0.4, 0.2, 0.3, 0.6) << QRectF(1200, 200, 900, 600);
    QTest::newRow("manual unconstrained: kept") << g_cropTypeManual << "-1" << square << QRectF(1200, 200, 600, 600);
    // The square does not match 3:2 here either, but only a manual crop gets a fresh body.
    QTest::newRow("automatic 3:2: kept") << g_cropTypeAuto << "1.5" << square << QRectF(1200, 200, 600, 600);
}

void TestCropCorrection::freshBodyForANewSceneShape()
{
    QFETCH(QString, type);
    QFETCH(QString, ratio);
    QFETCH(QRectF, fractions);
    QVERIFY(uncorrectedPicture(m_fixture, QSize(640, 480)));
    makeCropCurrent(m_fixture);
    m_fixture.activity(g_userActivityAdditionalControlTouched, type);
    m_fixture.activity(g_userActivityAdditionalControlTouched, ratio);
    QGraphicsScene* scene = m_fixture.window()->resultScene();
    const QRectF old = scene->sceneRect();
    // The row's fractions are turned into units of the old scene. On 640 x 480 the 3:2 row starts
    // as 192 x 288, a ratio of 0.667, so it is the new scene's shape that makes it match.
    m_fixture.placeBody(QRectF(fractions.x() * old.width(), fractions.y() * old.height(), fractions.width() * old.width(),
                               fractions.height() * old.height()));
    // No events are processed between this call and the comparison, so the body has to be laid out
    // anew while the scene rectangle is being changed.
    scene->setSceneRect(0, 0, 3000, 1000);
    QFETCH(QRectF, expected);
    CROP_VERIFY_RECT(m_fixture.body(), expected, 1e-6);
    // The module's own fractions have to follow a fresh body too. If they kept the old values, the
    // rectangle sent to the engine would differ from the one on the view.
    const NormalizedCropRect kept = m_fixture.module()->normalizedCropRect();
    CROP_VERIFY_RECT(QRectF(QPointF(kept.left * 3000, kept.top * 1000), QPointF(kept.right * 3000, kept.bottom * 1000)),
                     expected, 1e-6);
    // The scene gets its size back before any further activity, so the closing choices and the
    // next row work on the picture's real dimensions.
    scene->setSceneRect(old);
    m_fixture.activity(g_userActivityAdditionalControlTouched, "-1");
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropTypeAuto);
    QVERIFY(m_fixture.settle());
}

void TestCropCorrection::savedSizeOfARatioCrop_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QSize>("saved");
    // The full width of 1600 is kept and the height is 1600 / 1.5 = 1066.67, saved as 1067. For
    // 1:1 the height of 1200 is the limit.
    QTest::newRow("automatic 3:2") << g_cropTypeAuto << "1.5" << QSize(1600, 1067);
    QTest::newRow("automatic 1:1") << g_cropTypeAuto << "1" << QSize(1200, 1200);
    QTest::newRow("manual 3:2 from the whole picture") << g_cropTypeManual << "1.5" << QSize(1600, 1067);
    QTest::newRow("manual 1:1 from the whole picture") << g_cropTypeManual << "1" << QSize(1200, 1200);
}

void TestCropCorrection::savedSizeOfARatioCrop()
{
    QFETCH(QString, type);
    QFETCH(QString, ratio);
    QVERIFY(uncorrectedPicture(m_fixture, QSize(1600, 1200)));
    makeCropCurrent(m_fixture);
    m_fixture.activity(g_userActivityAdditionalControlTouched, type);
    // Going through unconstrained first clears the ratio of the row before and lets the body cover
    // the whole 4:3 picture. It also leaves the orientation of the next choice to the landscape
    // picture, so 1.5 is not turned.
    m_fixture.activity(g_userActivityAdditionalControlTouched, "-1");
    m_fixture.placeBody(m_fixture.window()->resultScene()->sceneRect());
    // Chosen with the body over the whole picture, the ratio shrinks it about its centre to the
    // largest rectangle that fits, which gives the manual rows the same size as the automatic
    // ones.
    m_fixture.activity(g_userActivityAdditionalControlTouched, ratio);
    m_fixture.activity(g_userActivityCorrectionApplyed);
    // Saving waits until the applied crop has been processed, so that the file is written from the
    // finished result.
    QVERIFY(m_fixture.settle());
    const QString path = QDir(m_fixture.folder()).filePath(QStringLiteral("%1.jpg").arg(QTest::currentDataTag()));
    QVERIFY(m_fixture.engine()->saveOpenedFileSync(path, 90, false, false, -1));
    // The size is read from the written file and not from the engine, so rounding or scaling done
    // while saving is covered too.
    QTEST(QImageReader(path).size(), "saved");
}
