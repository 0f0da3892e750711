#pragma once
// The application's main window.

#include "baseMainWindow.h"

class CMainWindow : public CBaseMainWindow
{
    Q_OBJECT

public:
    CMainWindow(CBaseApplication* application, QWidget* parent);

    // Adds the "Make Crash" menu action (diagnostics of the crash reporting).
    void addMakeCrashAction();

public slots:
    // A script moved a slider: one undo step named after it.
    void scriptSliderUndoHelper(const QString& name);

signals:
    void firstTimeShowed();
    void imageSaved(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    // Several files at once are not supported: says so and goes on with the empty window.
    bool doOpenFilesInBatchMode(const QStringList& files) override;

private:
    bool m_shownOnce = false;
};
