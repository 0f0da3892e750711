#pragma once

#include <QObject>
#include <QTemporaryDir>

// The engine with an opened photograph: saving, state, snapshots, crop and point projection.
class TestEngineStateAndOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void saveRoundTrip_data();
    void saveRoundTrip();
    void bandedSaveEqualsWholePicture_data();
    void bandedSaveEqualsWholePicture();
    void failedSaveLeavesTargetUntouched_data();
    void failedSaveLeavesTargetUntouched();
    void everyQueuedSaveIsAnsweredOnce();
    void saveWithoutImageDoesNotWait();
    void hostHandBackKeepsPixels();
    void batchTaskWritesAnotherFile();

    void stateRoundTripsOnEngine();
    void damagedStateChangesNothing();
    void stateFromOtherOrientationRequestsRotation();

    void snapshotsCreateRenameRecallDelete();
    void snapshotThumbnailFitsBox();
    void snapshotScaleLevels_data();
    void snapshotScaleLevels();

    void changeDetection();
    void turnOfCameraOrientationIsNoChange();
    void thumbnailIsCorrectedWithScaledBlur();
    void clearResultParamsKeepsCompleteCrop();
    void cropFromValueArray();
    void cropQueriesTurnWithRotation();

    void projectionRoundTripsThroughEveryCorrection();
    void projectionWithoutTargetsIsIdentity();
    void constrainPointToImage_data();
    void constrainPointToImage();

    void sizesAndHistogram();
    void histogramScaleFollowsTheShorterSide_data();
    void histogramScaleFollowsTheShorterSide();
    void imageInformation();
    void printImageHasRequestedKeys();

private:
    QTemporaryDir m_dir;
    QString m_photo;
    QString m_rotatedPhoto;
    // Upright taller than several bands of a file written in bands: an 8-bit JPEG stored sideways, a 16-bit
    // TIFF.
    QString m_tallPhoto;
    QString m_tallDeepPhoto;
};
