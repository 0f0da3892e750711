// The starts of the standalone and photo-library launch modes: they open the named image in the main
// window. The image editor's start is in imageEditorMode.cpp.

#include "baseApplication.h"
#include "CGlobalStrings.h"
#include "baseMainWindow.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

// Decides by launch mode and file count what the start opens: an empty window, one image or a
// batch. File lists it cannot use are turned away before the engine and the window are created,
// and a refusal that shows a message calls startFails() first. The returned code steers the
// process: eInitFailed becomes exit status -1, while the ready and opened codes lead to the event
// loop.
CBaseApplication::AppInitCode CBaseApplication::initializeStandalone(const QStringList& files)
{
    ZYX_TRACE();
    QStringList supported;
    for (const QString& file : files) {
        if (isSupportedImageFileType(file))
            supported.append(file);
    }
    // Only a list with no supported file is refused. In a mixed one the others are dropped without
    // a message: of two files with one supported, that one opens as a single image.
    if (!files.isEmpty() && supported.isEmpty()) {
        startFails();
        ZYX_zox2::CMessageBox::warning(nullptr, g_appTitle,
                                       files.size() == 1 ? g_globalStrings->notSupportString()
                                                         : g_globalStrings->notSupportManyString(),
                                       QMessageBox::Ok, QMessageBox::NoButton);
        return eInitFailed;
    }
    processEngine();
    auto* window = qobject_cast<CBaseMainWindow*>(ensureMainWindow());
    if (!window)
        return eInitFailed;
    // Reached only when no files were given, since a list of unsupported ones has already
    // returned.
    if (supported.isEmpty()) {
        window->showMaximized();
        return eInitReady;
    }
    if (supported.size() == 1) {
        // A file that cannot be opened leaves the window hidden: the open flow has said why.
        if (!window->openFile(supported.first(), QString()))
            return eInitFailed;
        window->showMaximized();
        return eInitImageOpened;
    }
    window->showMaximized();
    return window->openFilesInBatchMode(supported) ? eInitImageOpened : eInitFailed;
}

// Batch mode is tested first, so two files go to the batch start there instead of being refused
// for their number. The select-preset option counts only in batch mode, and the file list is then
// not passed on.
CBaseApplication::AppInitCode CBaseApplication::initializeLR(const StringsMap& parameters, QStringList& files)
{
    ZYX_TRACE();
    if (parameters.value(QStringLiteral("batch-mode")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        ZYX_LOG('D', QStringLiteral("Batch mode is on"));
        const QString session = parameters.value(QStringLiteral("session"));
        if (!parameters.value(QStringLiteral("select-preset")).isEmpty())
            return initLRwithPresetSelection(session);
        return initLRinBatchMode(files, session);
    }
    if (files.size() >= 2)
        return initLRwithMultipleSelection(files);
    if (files.isEmpty())
        return eInitFailed;
    // A missing option gives an empty string, which leaves the flag false; "TRUE" sets it as
    // "true" does.
    m_noSaveDialog =
        parameters.value(QStringLiteral("no-save-dialog")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    processEngine();
    auto* window = qobject_cast<CBaseMainWindow*>(ensureMainWindow());
    if (!window || !window->openFile(files.first(), QString()))
        return eInitFailed;
    window->showMaximized();
    return eInitReady;
}

CBaseApplication::AppInitCode CBaseApplication::initLRwithMultipleSelection(const QStringList&)
{
    qDebug("Lightroom edit in... for multiple files");
    startFails();
    ZYX_zox2::CMessageBox::warning(nullptr, g_appTitle, tr("This program cannot open several images at once."));
    return eInitFailed;
}
