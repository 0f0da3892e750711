#pragma once
// The crop module hosted as the main window hosts it: the test window's views over the application's
// process engine, the module host with the crop module, and the undo controller.

#include "CropCorrection.h"
#include "CropGraphicsRect.h"

#include <QPointF>
#include <QRectF>
#include <QTemporaryDir>

class CProcessEngine;
class CViewTestWindow;
class QWidget;

class CropTestFixture
{
public:
    // Opens a bright photograph of the size (no pixel darker than 60 in any channel).
    bool start(QSize photoSize);
    // Opens another bright photograph in the same window, as the user opens the next picture.
    bool openPhotograph(QSize photoSize);
    void stop();
    // Waits until the engine and the views have nothing left to do.
    bool settle();

    CProcessEngine* engine() const { return m_engine; }
    CCropCorrection* module() const { return m_module; }
    CCropGraphicsRect* controller() const { return m_module->graphicsRect(); }
    CViewTestWindow* window() const { return m_window; }
    QWidget* viewport() const;
    QString folder() const { return m_dir.path(); }

    void activity(const QString& activity, const QString& argument = QString());
    // The crop tool current, manual crop, the ratio given as the palette's text.
    void manualCropWithRatio(const QString& ratio);
    // Places the body without any rule (set-up only).
    void placeBody(const QRectF& sceneRect);
    QRectF body() const;
    CCropPoint* handle(const QString& name) const;
    // A real drag with the left button from the handle to the scene point, in one move.
    void dragHandle(const QString& name, const QPointF& to);
    QPoint toViewport(const QPointF& scenePoint) const;
    // The engine's last "CropRatio"; NaN when none.
    double engineRatio() const;
    // A strong keystone: the top of the photograph much narrower than its bottom.
    void applyStrongPerspective();

private:
    QTemporaryDir m_dir;
    CProcessEngine* m_engine = nullptr;
    CViewTestWindow* m_window = nullptr;
    CCropCorrection* m_module = nullptr;
};

#define CROP_VERIFY_RECT(actual, expected, tol)                                                                    \
    do {                                                                                                           \
        const QRectF cropA = (actual), cropE = (expected);                                                         \
        QVERIFY2(qAbs(cropA.x() - cropE.x()) <= (tol) && qAbs(cropA.y() - cropE.y()) <= (tol)                      \
                     && qAbs(cropA.width() - cropE.width()) <= (tol) && qAbs(cropA.height() - cropE.height()) <= (tol), \
                 qPrintable(QString("(%1, %2, %3 x %4) vs (%5, %6, %7 x %8)")                                      \
                                .arg(cropA.x()).arg(cropA.y()).arg(cropA.width()).arg(cropA.height())             \
                                .arg(cropE.x()).arg(cropE.y()).arg(cropE.width()).arg(cropE.height())));          \
    } while (false)
