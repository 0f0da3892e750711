#include "baseMainWindow.h"

#include "CEutils.h"
#include "CGlobalStrings.h"
#include "IProcessEngine.h"
#include "baseApplication.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>

CBaseMainWindow::CBaseMainWindow(CBaseApplication* application, QWidget* parent)
    : QMainWindow(parent)
    , m_application(application)
    , m_scrollArea(new QScrollArea(this))
    , m_picture(new QLabel(m_scrollArea))
{
    ZYX_TRACE();
    setWindowTitle(g_appTitle);
    m_picture->setAlignment(Qt::AlignCenter);
    m_scrollArea->setWidget(m_picture);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_scrollArea);
    resize(1200, 800);
}

CBaseMainWindow::~CBaseMainWindow() = default;

bool CBaseMainWindow::openFile(const QString& path, const QString& secondPath)
{
    ZYX_TRACE();
    m_secondPath = secondPath;
    if (path.isEmpty()) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, QStringLiteral("File path is empty"));
        ZYX_LOG('D', QStringLiteral("Error opening file: File path is empty"));
        return false;
    }
    IProcessEngine* engine = m_application ? m_application->processEngine() : nullptr;
    if (!engine || !IProcessEngine::isFileSupported(path)) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, g_globalStrings->notSupportString());
        ZYX_LOG('D', QStringLiteral("Error opening file: file type is not supported"));
        return false;
    }
    QObject* engineObject = engine->getQObject();
    engine->resetBeforeOpen();
    // Made before the request: the engine answers from inside openFile.
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(engineObject, SIGNAL(fileOpenCompleated(bool)), nullptr);
    engine->openFile(path);
    waiter.startWaiting();
    if (!waiter.isOperationSuccess()) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, tr("Sorry, file could not be opened"));
        return false;
    }
    m_openedFilePath = path;
    showOpenedImage(QFileInfo(path).fileName());
    return true;
}

bool CBaseMainWindow::openImage(ZyxImagePtr image, const CWindowState&)
{
    ZYX_TRACE();
    IProcessEngine* engine = m_application ? m_application->processEngine() : nullptr;
    bool opened = false;
    if (engine && image) {
        engine->resetBeforeOpen();
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(engine->getQObject(), SIGNAL(fileOpenCompleated(bool)),
                                                              nullptr);
        engine->openImage(image);
        waiter.startWaiting();
        opened = waiter.isOperationSuccess();
    }
    if (!opened) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, tr("Sorry, file could not be opened"));
        return false;
    }
    showOpenedImage(QFileInfo(image->fileName).fileName());
    return true;
}

void CBaseMainWindow::showOpenedImage(const QString& title)
{
    IProcessEngine* engine = m_application->processEngine();
    connect(engine->getQObject(), SIGNAL(loResResultImageProcessed(PixelDataPtr, QSize)), this,
            SLOT(onResultPreview(PixelDataPtr, QSize)), Qt::UniqueConnection);
    engine->processLoResInitialImage();
    engine->processLoResResultImage();
    setWindowTitle(title.isEmpty() ? g_appTitle : title + QStringLiteral(" - ") + g_appTitle);
    setupControlsState(true);
}

void CBaseMainWindow::onResultPreview(PixelDataPtr pixels, QSize)
{
    // The buffer belongs to the engine's task: keep a copy.
    const QImage preview = pixelDataToQImage(pixels).copy();
    const QSize fit = preview.size().scaled(size() * 0.9, Qt::KeepAspectRatio).boundedTo(preview.size());
    m_picture->setPixmap(QPixmap::fromImage(preview.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool CBaseMainWindow::openFilesInBatchMode(const QStringList& files)
{
    ZYX_TRACE();
    return doOpenFilesInBatchMode(files);
}

void CBaseMainWindow::setupControlsState(bool)
{
}
