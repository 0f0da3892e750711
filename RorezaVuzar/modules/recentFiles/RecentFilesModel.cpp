#include "RecentFilesModel.h"

#include "CEutils.h"
#include "IRecentFilesProviderInterface.h"
#include "zyximageproxy.h"
#include "utilsDll/logger.h"

#include "ZyxFramework/Image.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace {

const int g_maxVignettes = 8;
// Thumbnails are kept at this share of the largest screen.
const double g_screenShare = 0.3;

// A reduced picture from the program's own decoder, whose work on a hostile file (scans without end, a
// profile of megabytes) is bounded: the thumbnails are read on the GUI thread.
QImage reducedPicture(const QString& path)
{
    Zyx::ImageStatus status;
    std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser> image(
        Zyx::LoadSmallImage(QFile::encodeName(path).toStdString(), Zyx::kFileFormatUnknown, Zyx::Dictionary(), &status));
    return image ? CZyxImageProxy::toQImage(*image) : QImage();
}

} // namespace

CRecentFilesModel::CRecentFilesModel(IRecentFilesProviderInterface* provider_, QObject* parent)
    : QAbstractTableModel(parent)
    , provider(provider_)
{
    qRegisterMetaType<EItemType>("CRecentFilesModel::EItemType");
    int width = -1;
    int height = -1;
    const QList<QScreen*> screens = QGuiApplication::screens();
    ZYX_ASSERT(!screens.isEmpty());
    for (const QScreen* screen : screens) {
        width = qMax(width, screen->size().width());
        height = qMax(height, screen->size().height());
    }
    // Without a screen the limit stays (0, 0), which switches scaling off.
    maxThumbnailSize = screens.isEmpty() ? QSize(0, 0)
                                         : QSize(qRound(g_screenShare * width), qRound(g_screenShare * height));
    reloadData();
    connect(this, &QAbstractItemModel::modelReset, this, &CRecentFilesModel::onModelReset);
}

int CRecentFilesModel::rowCount(const QModelIndex&) const
{
    return 3;
}

int CRecentFilesModel::columnCount(const QModelIndex&) const
{
    return 3;
}

QVariant CRecentFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const bool openOther = index.row() == rowCount() - 1 && index.column() == columnCount() - 1;
    if (role == Qt::UserRole)
        return QVariant::fromValue(openOther ? OpenOtherFileItem : RecentFileItem);
    const int n = index.row() * 3 + index.column();
    if (openOther || n >= vignettes.size())
        return QVariant();
    if (role == Qt::DecorationRole)
        return vignettes.at(n).pixmap;
    if (role == PathRole)
        return vignettes.at(n).path;
    return QVariant();
}

void CRecentFilesModel::reloadData()
{
    beginResetModel();
    ZYX_ASSERT(provider);
    files = provider ? &provider->recentFiles() : nullptr;
    currentIndex = 0;
    vignettes.clear();
    endResetModel();
}

void CRecentFilesModel::onModelReset()
{
    loadCurrentVignette();
}

void CRecentFilesModel::loadCurrentVignette()
{
    ZYX_ASSERT(files);
    if (!files)
        return;
    const int before = vignettes.size();
    if (currentIndex >= 0 && currentIndex < files->size() && vignettes.size() < g_maxVignettes) {
        const QString path = files->at(currentIndex);
        bool ok = false;
        QPixmap picture = loadThumbnail(path, &ok);
        if (ok) {
            if (maxThumbnailSize.width() > 0 && maxThumbnailSize.height() > 0
                && (picture.width() > maxThumbnailSize.width() || picture.height() > maxThumbnailSize.height()))
                picture = picture.scaled(maxThumbnailSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            vignettes.append({path, picture});
            const int n = vignettes.size();
            const QModelIndex cell = index((n - 1) / 3, (n - 1) % 3);
            emit dataChanged(cell, cell);
        } else {
            ZYX_LOG('D', QStringLiteral("Error loading file for recent files widget: %1").arg(path));
            // The next entry moves into this index.
            provider->removeRecentFile(currentIndex);
        }
    }
    currentIndex += vignettes.size() - before;
    if (currentIndex < files->size() && vignettes.size() < g_maxVignettes)
        QMetaObject::invokeMethod(this, "loadCurrentVignette", Qt::QueuedConnection);
}

QPixmap CRecentFilesModel::loadThumbnail(const QString& path, bool* ok) const
{
    QPixmap picture = QPixmap::fromImage(reducedPicture(path));
    *ok = !picture.isNull();
    if (*ok)
        rotateImageAccordingToExifData(picture, path);
    return picture;
}
