// The crop on a strongly corrected picture: the image bounds reached through the projection of the
// corrected picture, the automatic crop saved to file, and the rectangle across quarter turns, undo,
// redo, snapshots and saved states.
#include "tst_cropCorrection.h"

#include "CProcessEngine.h"
#include "CUndoController.h"
#include "ImageBoundGeometry.h"
#include "ProcessEngineTypes.h"
#include "correctionModuleHost.h"
#include "viewTestWindow.h"
#include "BaseGraphicsScene.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <QtTest>

using NormalizedCropRect = CCropCorrection::NormalizedCropRect;

namespace {

// A pixel the correction left empty: nothing of the photograph, which has no channel under 60.
bool isEmptyPixel(const cv::Vec3b& p)
{
    return p[0] < 24 && p[1] < 24 && p[2] < 24;
}

// Largest area of an axis-aligned rectangle of the ratio holding no empty pixel, by brute force over
// every position for each size (binary search on the height: a rectangle that fits at height h has a
// fitting one at every smaller height).
double largestEmptyFreeArea(const cv::Mat& image, double ratio)
{
    cv::Mat empty(image.rows, image.cols, CV_32S);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            empty.at<int>(y, x) = isEmptyPixel(image.at<cv::Vec3b>(y, x)) ? 1 : 0;
    cv::Mat sum = cv::Mat::zeros(image.rows + 1, image.cols + 1, CV_32S);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            sum.at<int>(y + 1, x + 1) = empty.at<int>(y, x) + sum.at<int>(y, x + 1) + sum.at<int>(y + 1, x)
                - sum.at<int>(y, x);
    auto fits = [&](int h) {
        const int w = int(std::floor(h * ratio));
        if (w < 1 || w > image.cols || h > image.rows)
            return false;
        for (int y = 0; y + h <= image.rows; ++y)
            for (int x = 0; x + w <= image.cols; ++x)
                if (sum.at<int>(y + h, x + w) - sum.at<int>(y, x + w) - sum.at<int>(y + h, x) + sum.at<int>(y, x) == 0)
                    return true;
        return false;
    };
    int low = 0;
    int high = image.rows;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return double(low) * std::floor(low * ratio);
}

CCorrectionModuleHost* host()
{
    return CCorrectionModuleHost::instance();
}

} // namespace

void TestCropCorrection::imageBoundsThroughProjection()
{
    m_fixture.applyStrongPerspective();
    // With the crop tool current the engine shows the whole corrected picture.
    m_fixture.manualCropWithRatio("-1");
    QVERIFY(m_fixture.settle());
    const QSize result = m_fixture.engine()->getCashedSizeOfProcessedResultImage();
    QVERIFY(result != QSize(640, 480));
    const QRectF image(0, 0, 640, 480);
    const QRectF start(result.width() * 0.4, result.height() * 0.4, result.width() * 0.2, result.height() * 0.2);
    m_fixture.placeBody(start);
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropConstrainToImage);
    QVERIFY(m_fixture.module()->isConstrainToImage());
    QCOMPARE(m_fixture.module()->cropTypeId(), g_cropTypeManual); // the body lies inside the picture

    // The picture narrows towards the bottom after the keystone, so the result's bottom-right corner is
    // empty: the handle stops on the picture's border.
    const QPointF corner(result.width() - 1, result.height() - 1);
    QVERIFY(!isPointInRectOrNearBorder(image, m_fixture.engine()->mapPoint(corner, PointMappingMode::ResultToInput)));
    m_fixture.dragHandle("CropRightBottom", corner);
    const QRectF constrained = m_fixture.body();
    QVERIFY(constrained.width() > start.width() && constrained.height() > start.height());
    QVERIFY(m_fixture.controller()->isMainRectInsideImage());
    const QPointF projected = m_fixture.engine()->mapPoint(constrained.bottomRight(), PointMappingMode::ResultToInput);
    QVERIFY(isPointInRectOrNearBorder(image, projected));
    QVERIFY2(qAbs(projected.x() - 640) < 6 || qAbs(projected.y() - 480) < 6,
             qPrintable(QString("(%1, %2)").arg(projected.x()).arg(projected.y())));

    // Free of the picture, the same drag reaches the result's corner.
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropFreeToImage);
    m_fixture.dragHandle("CropRightBottom", corner);
    QVERIFY(qAbs(m_fixture.body().right() - corner.x()) < 2 && qAbs(m_fixture.body().bottom() - corner.y()) < 2);
    QVERIFY(!m_fixture.controller()->isMainRectInsideImage());
    // Turning the constraint on with the body outside makes the crop automatic.
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropConstrainToImage);
    QCOMPARE(m_fixture.module()->cropTypeId(), g_cropTypeAuto);
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropFreeToImage);
}

void TestCropCorrection::automaticCropHoldsOnlyPicturePixels()
{
    CProcessEngine* engine = m_fixture.engine();
    m_fixture.applyStrongPerspective();
    // Automatic crop with the picture's own ratio, applied: the engine crops the result.
    m_fixture.activity(g_userActivitySpecificCorrectionActivated);
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropTypeAuto);
    m_fixture.activity(g_userActivityAdditionalControlTouched, QStringLiteral("0"));
    m_fixture.activity(g_userActivityCorrectionApplyed);
    QVERIFY(m_fixture.settle());
    QCOMPARE(engine->getLastTransformInParams().GetValueForKey("CropActive").AsBool(), true);
    QCOMPARE(engine->getLastTransformInParams().GetValueForKey("CropAuto").AsBool(), true);
    const double ratio = m_fixture.engineRatio();
    QVERIFY(qAbs(ratio - 4.0 / 3) < 1e-9);

    const QString croppedPath = QDir(m_fixture.folder()).filePath("automatic.tif");
    QVERIFY(engine->saveOpenedFileSync(croppedPath, 100, false, false, -1));
    const cv::Mat cropped = cv::imread(croppedPath.toStdString(), cv::IMREAD_COLOR);
    QVERIFY(!cropped.empty());
    int emptyPixels = 0;
    for (int y = 0; y < cropped.rows; ++y)
        for (int x = 0; x < cropped.cols; ++x)
            emptyPixels += isEmptyPixel(cropped.at<cv::Vec3b>(y, x)) ? 1 : 0;
    QCOMPARE(emptyPixels, 0);
    QVERIFY(qAbs(double(cropped.cols) / cropped.rows - ratio) < 0.01);

    // The whole corrected picture, uncropped, for the brute-force search.
    engine->onCEPropertyBoolChanged("CropActive", false);
    QVERIFY(m_fixture.settle());
    const QString wholePath = QDir(m_fixture.folder()).filePath("whole.tif");
    QVERIFY(engine->saveOpenedFileSync(wholePath, 100, false, false, -1));
    const cv::Mat whole = cv::imread(wholePath.toStdString(), cv::IMREAD_COLOR);
    QVERIFY(!whole.empty());
    const double best = largestEmptyFreeArea(whole, ratio);
    const double found = double(cropped.cols) * cropped.rows;
    QVERIFY2(best <= found * 1.01, qPrintable(QString("automatic %1 px, largest %2 px").arg(found).arg(best)));
    engine->onCEPropertyBoolChanged("CropActive", true);
    QVERIFY(m_fixture.settle());
}

void TestCropCorrection::cropFollowsTurnsUndoSnapshotsAndStates()
{
    CProcessEngine* engine = m_fixture.engine();
    CUndoController* undo = CUndoController::instance().get();

    // Automatic: the displayed rectangle is the engine's, turned with the picture.
    m_fixture.activity(g_userActivitySpecificCorrectionActivated);
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropTypeAuto);
    for (int turn = 0; turn < 2; ++turn) {
        engine->rotateImageFromCurrentState(RotationDirections::Right);
        QVERIFY(m_fixture.settle());
        const QRectF automatic = engine->getCropRectAuto();
        const NormalizedCropRect shown = m_fixture.module()->normalizedCropRect();
        CROP_VERIFY_RECT(QRectF(QPointF(shown.left, shown.top), QPointF(shown.right, shown.bottom)), automatic, 0.002);
    }

    // Manual rectangles made by drags; each release records an undo step.
    m_fixture.manualCropWithRatio("-1");
    QVERIFY(m_fixture.settle());
    const QRectF scene = m_fixture.window()->resultScene()->sceneRect();
    m_fixture.placeBody(QRectF(scene.width() * 0.3, scene.height() * 0.3, scene.width() * 0.3, scene.height() * 0.3));
    m_fixture.dragHandle("CropRightBottom", QPointF(scene.width() * 0.7, scene.height() * 0.75));
    const QByteArray first = QVariant(m_fixture.module()->normalizedCropRect()).toByteArray();
    QCOMPARE(first.size(), 32);
    const QByteArray firstState = host()->serialize();
    engine->createSnaphot("first");
    m_fixture.dragHandle("CropLeftTop", QPointF(scene.width() * 0.1, scene.height() * 0.2));
    const QByteArray second = QVariant(m_fixture.module()->normalizedCropRect()).toByteArray();
    QVERIFY(second != first);
    QCOMPARE(undo->lastCommandText(), QString("Crop rect corner point moved"));

    undo->undo();
    QVERIFY(m_fixture.settle());
    QCOMPARE(QVariant(m_fixture.module()->normalizedCropRect()).toByteArray(), first);
    undo->redo();
    QVERIFY(m_fixture.settle());
    QCOMPARE(QVariant(m_fixture.module()->normalizedCropRect()).toByteArray(), second);

    // A delayed restore applies the crop type at once and the rectangle with the next engine result.
    const QByteArray moduleState = m_fixture.module()->serialize();
    m_fixture.activity(g_userActivityAdditionalControlTouched, g_cropTypeAuto);
    QVERIFY(m_fixture.settle());
    QVERIFY(QVariant(m_fixture.module()->normalizedCropRect()).toByteArray() != second);
    m_fixture.module()->deserialize(moduleState, true, QString());
    QCOMPARE(m_fixture.module()->cropTypeId(), g_cropTypeManual);
    QVERIFY(QVariant(m_fixture.module()->normalizedCropRect()).toByteArray() != second);
    engine->forceProcessImage();
    QVERIFY(m_fixture.settle());
    QCOMPARE(QVariant(m_fixture.module()->normalizedCropRect()).toByteArray(), second);

    // A saved state restored, as the application state and the snapshots restore it.
    host()->deserialize(firstState, false, QString());
    QCOMPARE(QVariant(m_fixture.module()->normalizedCropRect()).toByteArray(), first);
    QCOMPARE(host()->serialize(), firstState);
    // Applied, the engine keeps the rectangle; a recalled snapshot brings back the engine's side.
    m_fixture.activity(g_userActivityCorrectionApplyed);
    QVERIFY(m_fixture.settle());
    const QRectF applied = engine->getCropRect();
    engine->createSnaphot("applied");
    // The tool shows the whole picture again, with the rectangle where it was applied.
    m_fixture.activity(g_userActivitySpecificCorrectionActivated);
    QVERIFY(m_fixture.settle());
    const NormalizedCropRect reopened = m_fixture.module()->normalizedCropRect();
    CROP_VERIFY_RECT(QRectF(QPointF(reopened.left, reopened.top), QPointF(reopened.right, reopened.bottom)), applied, 1e-9);
    m_fixture.dragHandle("CropLeftTop", QPointF(scene.width() * 0.05, scene.height() * 0.05));
    m_fixture.activity(g_userActivityCorrectionApplyed);
    QVERIFY(engine->getCropRect() != applied);
    engine->recallSnapshot("applied");
    QVERIFY(m_fixture.settle());
    CROP_VERIFY_RECT(engine->getCropRect(), applied, 1e-12);
}
