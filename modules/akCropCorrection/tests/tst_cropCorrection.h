#pragma once
// The crop correction hosted end to end over a photograph: pure geometry, the handle-drag solver
// driven by real drags on the view, the automatic crop inside a strongly corrected picture, and the
// rectangle across quarter turns, undo, redo, snapshots and saved states; the rules met with other
// pictures and tools, and the saved size of a ratio crop.

#include "cropTestFixture.h"

#include <QObject>

class TestCropCorrection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    // Geometry without the engine.
    void normalizedCropRectForm();
    void borderProjection_data();
    void borderProjection();
    void controllerLayoutAndRatioFit();
    void maskAndLabel();

    // The solver, through real drags on the single view.
    void handleDrag_data();
    void handleDrag();
    void bodyNudgedByKeysStaysInside();
    void hoverHighlightsTheRectangle();

    // The palette and the tool pane, through clicks and keys.
    void paletteActions();
    void toolPaneControls();

    // On the strongly corrected picture.
    void imageBoundsThroughProjection();
    void automaticCropHoldsOnlyPicturePixels();
    void cropFollowsTurnsUndoSnapshotsAndStates();

    // Rules met with other pictures and other tools (each opens the picture it needs).
    void ratioChoiceOrientation_data();
    void ratioChoiceOrientation();
    void paletteLockedByOtherTools_data();
    void paletteLockedByOtherTools();
    void fitTestNearBand_data();
    void fitTestNearBand();
    void turnRefusedWhenItWouldLeaveThePicture();
    void freshBodyForANewSceneShape_data();
    void freshBodyForANewSceneShape();
    void savedSizeOfARatioCrop_data();
    void savedSizeOfARatioCrop();

private:
    CropTestFixture m_fixture;
};
