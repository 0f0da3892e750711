/*
 * Declares the slots that Qt Test runs in the order given here; a slot ending in _data fills the
 * rows for the slot named the same without that ending.
 */
#pragma once

#include <QObject>

class tst_EngineFormats : public QObject
{
    Q_OBJECT
private slots:
    void stateRoundTrips();
    void stateHasQt48MapLayout();
    void damagedStateIsRefused_data();
    void damagedStateIsRefused();
    void statesCompareByDictionariesOnly();
    void emptySnapshotStoreRoundTrips();
    void rotationForRestoredState_data();
    void rotationForRestoredState();
    void cropRectTurnsWithRotation_data();
    void cropRectTurnsWithRotation();
    void imageDescriptionTexts();
    void lensText_data();
    void lensText();
    void highBitDepthFiles();
};
