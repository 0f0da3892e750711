// Perspective and horizon corrections in the orders and at the paces a photographer uses them, driven
// through the main window. The test that runs this script puts the variables testDir and rows in
// front of it: each row opens its picture in its view, runs its steps and saves the result as JPEG.
// A slow row waits for the engine after every action; a fast row chooses the tool and places its points
// before the engine has answered the choice.

// Waits until the condition holds, up to the given milliseconds; fails the run otherwise.
function waitFor(condition, ms, what) {
    for (var waited = 0; waited < ms; waited += 50) {
        if (condition())
            return;
        scripting.wait(50);
    }
    scripting.fail("timed out waiting for " + what);
}

scripting.resendSignal.connect(function(dialog) {
    if (dialog.objectName == "FileSaveDialog")
        dialog.accept();
});

// Waits until the engine has nothing left to do and the window has given its controls back.
function settle() {
    waitFor(function() {
        return !processEngine.isProcessingActive() && scripting.isItemEnabled(mainWindow, "settingsWidget");
    }, 60000, "the engine and the controls");
    scripting.wait(300);
    waitFor(function() {
        return !processEngine.isProcessingActive() && scripting.isItemEnabled(mainWindow, "settingsWidget");
    }, 60000, "the engine and the controls");
}

function click(parent, name) {
    if (!scripting.getSubObject(parent, name))
        scripting.fail("no button " + name);
    scripting.clickButton(parent, name);
}

var tools = {
    rect: [KeystoningSettings, "rectTool", "Keystoning"],
    horizontalLines: [KeystoningSettings, "horizontalTool", "Keystoning"],
    verticalLines: [KeystoningSettings, "verticalTool", "Keystoning"],
    eightPoints: [KeystoningSettings, "pointTool", "Keystoning"],
    horizonH: [HorizonSettings, "horizonHTool", "Horizon"],
    horizonV: [HorizonSettings, "horizonVTool", "Horizon"]
};

function open(path) {
    if (processEngine.isPictureChanged())
        messageBoxes.setSaveDiscardCancelMessage(8388608); // Discard
    nativeDialogs.setOpenFileName(path);
    scripting.triggerAction(mainWindow, "action_Open");
    waitFor(function() { return processEngine.isPictureLoaded(); }, 60000, "the picture " + path);
    settle();
}

function runStep(row, step) {
    if (step.rotate) {
        messageBoxes.setRotateQuestion(true);
        scripting.triggerAction(mainWindow, "actionRotate_Right");
        settle();
        return;
    }
    var tool = tools[step.tool];
    click(tool[0], tool[1]);
    if (!row.fast)
        settle();
    var prefix = (row.view == "single" ? "After" : "Before") + tool[2];
    for (var name in step.points) {
        var point = step.points[name];
        // Even a fast hand waits until the handle is on the screen to take it; it does not wait for
        // the engine.
        waitFor(function() { return mainWindow.movePoint(prefix + name, point[0], point[1]); }, 30000,
                "the point " + prefix + name);
        if (!row.fast)
            settle();
    }
    // The engine's answer to the tool's choice arrives now: for a fast hand after the points moved.
    settle();
    var pane = scripting.getSubObject(mainWindow, "correctionToolPane");
    if (step.preview) {
        click(pane, "previewButton");
        settle();
    }
    click(pane, "applyButton");
    settle();
}

function start() {
    for (var i = 0; i < rows.length; ++i) {
        var row = rows[i];
        open(row.photo);
        scripting.triggerAction(mainWindow, row.view == "single" ? "actionViewSingle" : "actionViewDouble");
        settle();
        for (var s = 0; s < row.steps.length; ++s)
            runStep(row, row.steps[s]);
        nativeDialogs.setSaveFileName(row.saved);
        scripting.triggerAction(mainWindow, "actionSave_As");
        waitFor(function() { return scripting.isFileExist(row.saved); }, 60000, "the saved file " + row.saved);
        settle();
        scripting.log("row " + row.name + ": saved");
    }
}

scripting.startTest.connect(start);
