#pragma once
// What the tests that run automation scripts in the built program share: the photograph they open and
// the script's own helpers, each a piece of script text to put before the test's own lines.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>

// A photograph with lines in it, which any turn, distortion or reset shows.
inline QString writeGridPicture(const QString& path)
{
    QImage picture(QSize(800, 600), QImage::Format_RGB888);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::darkBlue, 6));
    for (int x = 40; x < 800; x += 80)
        painter.drawLine(x, 0, x, 600);
    for (int y = 30; y < 600; y += 60)
        painter.drawLine(0, y, 800, y);
    painter.fillRect(QRect(60, 50, 200, 120), Qt::red);
    painter.end();
    return picture.save(path, "JPG", 95) ? path : QString();
}

// A line for the script's top: var name = "value";
inline QByteArray scriptVariable(const char* name, const QString& value)
{
    return QByteArray("var ") + name + " = \"" + value.toUtf8() + "\";\n";
}

inline const QByteArray kWaitFor = R"(
function waitFor(condition, ms, what) {
    for (var waited = 0; waited < ms; waited += 100) {
        if (condition())
            return;
        scripting.wait(100);
    }
    scripting.fail("timed out waiting for " + what);
}
)";

// Waits until the engine has finished the work the last step started (it starts 200 ms after a change)
// and the window has given its controls back.
inline const QByteArray kSettle = R"(
function settle() {
    scripting.wait(400);
    waitFor(function() {
        return !processEngine.isProcessingActive() && scripting.isItemEnabled(mainWindow, "settingsWidget");
    }, 30000, "the engine and the controls");
}
)";

// Opens a picture through the window's Open action, as a user does, and waits until it is loaded; `what`
// names it should the wait time out.
inline const QByteArray kOpenPicture = R"(
function openPicture(path, what) {
    nativeDialogs.setOpenFileName(path);
    scripting.triggerAction(mainWindow, "action_Open");
    waitFor(function() { return processEngine.isPictureLoaded(); }, 60000, what);
}
)";

// Every Save As dialog accepted, with the name the script gave nativeDialogs.
inline const QByteArray kAcceptSaveAs = R"(
scripting.resendSignal.connect(function(dialog) {
    if (dialog.objectName == "FileSaveDialog")
        dialog.accept();
});
)";
