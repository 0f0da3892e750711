#include "baseMainWindow.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QFileInfo>
#include <QImageReader>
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
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                       tr("The file %1 cannot be opened: %2").arg(path, reader.errorString()));
        return false;
    }
    m_openedFilePath = path;
    // Fit the picture into the window's first size; the views proper scale and correct it.
    const QSize fit = image.size().scaled(size() * 0.9, Qt::KeepAspectRatio).boundedTo(image.size());
    m_picture->setPixmap(QPixmap::fromImage(image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + g_appTitle);
    setupControlsState(true);
    return true;
}

bool CBaseMainWindow::openFilesInBatchMode(const QStringList& files)
{
    ZYX_TRACE();
    return doOpenFilesInBatchMode(files);
}

void CBaseMainWindow::setupControlsState(bool)
{
}
