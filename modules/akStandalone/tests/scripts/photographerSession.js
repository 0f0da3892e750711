// A photographer's session on the sample photograph, driven through the main window as a user drives
// it. The test that runs this script puts the variables testDir, photograph, corners and groundLine
// in front of it and checks the saved files afterwards.

var savedJpeg = testDir + "/facade_corrected.jpg";
var savedTiff = testDir + "/facade_corrected.tif";

// Waits until the condition holds, up to the given milliseconds; fails the run otherwise.
function waitFor(condition, ms, what) {
    for (var waited = 0; waited < ms; waited += 100) {
        if (condition())
            return;
        scripting.wait(100);
    }
    scripting.fail("timed out waiting for " + what);
}

// The save-options dialog: the wanted TIFF row (or the JPEG page as it stands), then OK.
var tiffRow = -1;
scripting.resendSignal.connect(function(dialog) {
    if (dialog.objectName != "FileSaveDialog")
        return;
    if (tiffRow >= 0) {
        scripting.compare(dialog.tiffOptionsAmount(), 3);
        scripting.getSubObject(dialog, "tiffComboBox").currentIndex = tiffRow;
    }
    dialog.accept();
});

// Waits, as a user does, until the engine has finished the work the last step started (it starts 200 ms
// after a change) and the window has given its controls back (half a second after the last piece of work).
function settle() {
    scripting.wait(400);
    waitFor(function() {
        return !processEngine.isProcessingActive() && scripting.isItemEnabled(mainWindow, "settingsWidget");
    }, 30000, "the engine and the controls");
}

// Applies the open tool through its tool pane, as the Apply button does.
function applyTool() {
    scripting.clickButton(scripting.getSubObject(mainWindow, "correctionToolPane"), "applyButton");
    settle();
}

function moveTo(name, fractions) {
    if (!mainWindow.movePointNormalized(name, photograph, fractions[0], fractions[1]))
        scripting.fail("no point " + name);
}

function saveAs(path, row) {
    tiffRow = row;
    nativeDialogs.setSaveFileName(path);
    scripting.triggerAction(mainWindow, "actionSave_As");
    waitFor(function() { return scripting.isFileExist(path); }, 60000, "the saved file " + path);
    scripting.log("saved " + path.substring(testDir.length + 1));
}

function start() {
    nativeDialogs.setOpenFileName(photograph);
    scripting.triggerAction(mainWindow, "action_Open");
    waitFor(function() { return processEngine.isPictureLoaded(); }, 30000, "the photograph");
    scripting.log("opened " + photograph.substring(testDir.length + 1));

    settle();

    // Converging verticals, with the original beside the result: the rectangle tool's corners on the
    // building's corners in the original.
    scripting.triggerAction(mainWindow, "actionViewDouble");
    settle();
    scripting.clickButton(KeystoningSettings, "rectTool");
    settle();
    for (var corner in corners)
        moveTo("BeforeKeystoning" + corner, corners[corner]);
    settle();
    applyTool();
    scripting.log("perspective corrected");

    // The horizon: the level line along the building's foot.
    scripting.clickButton(HorizonSettings, "horizonHTool");
    settle();
    moveTo("BeforeHorizonLeftTop", groundLine[0]);
    moveTo("BeforeHorizonRightTop", groundLine[1]);
    settle();
    applyTool();
    scripting.log("horizon levelled");

    // The barrel distortion of the lens, corrected by hand: the barrel form at 40 %.
    scripting.triggerAction(mainWindow, "actionViewSingle");
    settle();
    scripting.clickButton(DistortionSettings, "manualDistortion");
    settle();
    scripting.clickButton(DistortionSettings, "toolButtonBarrel");
    settle();
    scripting.setSlider(DistortionSettings, "manualDistorsionIntensity_Slider", 40);
    settle();
    scripting.log("distortion corrected");

    // A 3:2 crop inside the corrected picture.
    scripting.clickButton(CropSettings, "cropTool");
    settle();
    scripting.getSubObject(CropSettings, "comboBoxAspectRatio").setCurrentAspectRatioAndEmitSignal(1.5);
    settle();
    scripting.clickButton(CropSettings, "cropTool");
    settle();
    scripting.log("cropped to 3:2");

    // Before and after side by side, then back to the result alone.
    scripting.triggerAction(mainWindow, "actionViewDouble");
    settle();
    scripting.compare(scripting.isItemVisible(mainWindow, "graphicsViewDBefore"), true);
    scripting.triggerAction(mainWindow, "actionViewSingle");
    settle();
    scripting.log("compared before and after");

    // A snapshot of every setting, then one step undone and redone.
    scripting.clickButton(mainWindow, "takeSnapshot");
    scripting.compare(scripting.isItemEnabled(mainWindow, "recallLastCorrection"), true);
    // The last steps switched views; undo goes back until a correction changes.
    var before = processEngine.getAfterDictionary();
    var undone = 0;
    while (processEngine.getAfterDictionary() == before && undone < 4) {
        scripting.triggerAction(mainWindow, "actionUndo");
        settle();
        ++undone;
    }
    if (processEngine.getAfterDictionary() == before)
        scripting.fail("undo changed no correction");
    for (var i = 0; i < undone; ++i) {
        scripting.triggerAction(mainWindow, "actionRedo");
        settle();
    }
    scripting.compare(processEngine.getAfterDictionary(), before);
    scripting.log("snapshot taken, undone and redone");

    saveAs(savedJpeg, -1);
    saveAs(savedTiff, 2);
    scripting.compare(scripting.isEqualImagesBySize(savedJpeg, savedTiff, 0), true);

    // The session's timings, with the picture they were taken on.
    performanceLogger.addUserAction("session", 1);
    performanceLogger.saveReport(testDir + "/performance.xml");
}

scripting.startTest.connect(start);
