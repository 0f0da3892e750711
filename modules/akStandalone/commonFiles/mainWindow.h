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

public:
    void setupControlsState(bool) override {}
    void setPictureChanged(bool changed) override { m_pictureChanged = changed; }
    bool isPictureChanged() const override { return m_pictureChanged; }
    void setClosingEnabled(bool) override {}
    QList<IViewInterface*> previewViews() override { return {}; }
    bool isHandToolActive() override { return false; }
    QByteArray serializeUiState() override { return QByteArray(); }
    void deserializeUiState(const QByteArray&) override {}
    QWidget* widget() override { return this; }

protected:
    void doSetControlsEnabled(bool, bool) override {}
    void doResetBeforeOpen() override;
    bool doOpenFile(const QString& path) override;
    bool doOpenImage(ZyxImagePtr image, const CWindowState& state) override;
    void showStartPage() override {}
    bool doSaveImageToPS() override;
    bool doSaveFile(const QString&, int) override { return false; }
    void changeCaption(const QString& caption) override { setWindowTitle(caption); }
    CWindowState doGetWindowState() const override { return CWindowState(); }
    void doSetWindowState(const CWindowState&) override {}
    void saveSettings() override {}
    void showEvent(QShowEvent* event) override;
    // Several files at once are not supported: says so and goes on with the empty window.
    bool doOpenFilesInBatchMode(const QStringList& files) override;

private:
    bool m_shownOnce = false;
    bool m_pictureChanged = false;
};
