/*
 * Drives the crop module through a real window, module host and process engine. start comes first:
 * it clears stored settings, builds the window, registers the module and opens a photograph; stop
 * deletes the window. In between, tests send activities through the host or make mouse drags, and
 * call settle before reading what the engine computes. The engine, host and undo controller come
 * from global accessors, so their state can outlast one fixture.
 */
#include "cropTestFixture.h"

#include "BeforeAfterView.h"
#include "BaseGraphicsScene.h"
#include "CProcessEngine.h"
#include "CUndoController.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"
#include "utilsDll/settings.h"
#include "viewInput.h"
#include "viewTestWindow.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>

namespace {

CCorrectionModuleHost* host()
{
    return CCorrectionModuleHost::instance();
}

// Red rises from left to right and green from top to bottom, from 70 to just under 250; blue
// alternates between 100 and 180 in 40 pixel squares. At x = 320 of 640, red is 70 + 57600 / 640 =
// 160. The floor of 70 leaves 10 levels for JPEG loss above the promised 60.
bool writeBrightPhotograph(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(70 + (x * 180) / size.width(), 70 + (y * 180) / size.height(),
                                      100 + ((x / 40 + y / 40) % 2) * 80));
    return image.save(path, "JPG", 95);
}

} // namespace

bool CropTestFixture::start(QSize photoSize)
{
    // Every run starts from the crop's default settings.
    {
        // The block ends this object's life before the window and the module are created, as they
        // could otherwise read the old values first.
        ZYX_zox2::CSettings settings;
        for (const char* key : {"CropCorrection", "CropOverlayOpacity", "cropPanelShowGrid"})
            settings.remove(QLatin1String(key));
    }
    m_engine = static_cast<CProcessEngine*>(getProcessEngine());
    m_window = new CViewTestWindow(m_engine, host());
    host()->initialize(m_window->initialScene(), m_window->resultScene());
    m_module = new CCropCorrection(CropModuleNumber);
    host()->addCorrectionModule(ICorrectionModuleInterfacePtr(m_module));
    CUndoController* undo = CUndoController::instance().get();
    undo->setProcessEngine(m_engine);
    // Both are registered before openPhotograph records the first undo step.
    undo->addSerializable(m_engine);
    undo->addSerializable(host());
    m_window->resize(1000, 800);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return false;
    m_window->showSingle();
    return openPhotograph(photoSize);
}

bool CropTestFixture::openPhotograph(QSize photoSize)
{
    // The size is part of the name, as in bright640x480.jpg, so pictures of different sizes get
    // separate files and an equal size overwrites the earlier one.
    const QString path = m_dir.filePath(QStringLiteral("bright%1x%2.jpg").arg(photoSize.width()).arg(photoSize.height()));
    if (!writeBrightPhotograph(path, photoSize))
        return false;
    host()->resetBeforeImageOpen();
    if (!m_window->openImage(path) || !settle())
        return false;
    CUndoController* undo = CUndoController::instance().get();
    // Done only once the engine is idle, so steps recorded while opening are dropped and the
    // opened image becomes the first step.
    undo->resetUndoStack();
    undo->createUndoCommand("Image is opened");
    return true;
}

void CropTestFixture::stop()
{
    delete m_window;
    m_window = nullptr;
}

bool CropTestFixture::settle()
{
    return m_window->waitUntilIdle();
}

QWidget* CropTestFixture::viewport() const
{
    return m_window->singleView()->viewport();
}

void CropTestFixture::activity(const QString& activity, const QString& argument)
{
    host()->processActionAndNotify(g_cropCorrectionId, activity, argument);
}

void CropTestFixture::manualCropWithRatio(const QString& ratio)
{
    if (host()->currentCorrectionId() != g_cropCorrectionId)
        activity(g_userActivitySpecificCorrectionActivated);
    activity(g_userActivityAdditionalControlTouched, g_cropTypeManual);
    // Unconstrained first, so that the image, not an earlier ratio, decides the orientation.
    activity(g_userActivityAdditionalControlTouched, QStringLiteral("-1"));
    activity(g_userActivityAdditionalControlTouched, ratio);
}

// Converts scene coordinates to fractions: in a 640 x 480 scene, left 192 becomes 0.3 and top 120
// becomes 0.25. It needs an open picture, to avoid dividing by zero, and a scene that starts at
// (0, 0), as the origin is not subtracted.
void CropTestFixture::placeBody(const QRectF& r)
{
    const QRectF s = m_window->resultScene()->sceneRect();
    m_module->setCropRectSilently(CCropCorrection::NormalizedCropRect(
        r.left() / s.width(), r.top() / s.height(), r.right() / s.width(), r.bottom() / s.height()));
}

QRectF CropTestFixture::body() const
{
    return controller()->mainRectSceneRect();
}

// Gives null for an unknown name; dragHandle dereferences the result, so it needs an exact object
// name such as CropRightBottom.
CCropPoint* CropTestFixture::handle(const QString& name) const
{
    for (CCropPoint* point : controller()->handles())
        if (point->objectName() == name)
            return point;
    return nullptr;
}

QPoint CropTestFixture::toViewport(const QPointF& scenePoint) const
{
    return m_window->singleView()->mapFromScene(scenePoint);
}

// Both ends are rounded to whole viewport pixels, so the body lands near the target and
// comparisons need a tolerance.
void CropTestFixture::dragHandle(const QString& name, const QPointF& to)
{
    dragWithLeftButton(viewport(), toViewport(handle(name)->scenePos()), toViewport(to), 1);
}

// NaN is unequal to everything, itself included, so a missing ratio cannot pass a comparison by
// chance.
double CropTestFixture::engineRatio() const
{
    const Zyx::Value ratio = m_engine->getLastTransformInParams().GetValueForKey("CropRatio");
    return ratio.IsValid() ? ratio.AsDouble() : qQNaN();
}

// The corners are fractions of the original image: the top edge spans 0.3 to 0.7 and the bottom
// 0.05 to 0.95, which is 256 against 576 pixels at a width of 640. Call settle before reading the
// corrected result.
void CropTestFixture::applyStrongPerspective()
{
    m_engine->onCEPropertyBoolChanged("KeystoningActive", true);
    m_engine->onCEPropertyStringChanged("KeystoningMode", "Rectangle");
    m_engine->setNormolizedKeystoningPointsOnOriginalImage(
        {QPointF(0.3, 0.1), QPointF(0.05, 0.92), QPointF(0.95, 0.92), QPointF(0.7, 0.1)});
}
