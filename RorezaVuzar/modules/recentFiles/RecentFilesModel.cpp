#include "RecentFilesModel.h"

#include "CEutils.h"
#include "HandBack.h"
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

// The thumbnail of a file: a reduced decode by the program's own decoder, whose work on a hostile file
// (scans without end, a profile of megabytes) is bounded, brought to the thumbnail size and turned by
// the file's orientation. Runs on the decoding thread.
QImage thumbnailPicture(const QString& path, const QSize& limit, Zyx::Progress* cancel)
{
    Zyx::ImageStatus status;
    std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser> image(Zyx::LoadSmallImage(
        QFile::encodeName(path).toStdString(), Zyx::kFileFormatUnknown, Zyx::Dictionary(), &status, cancel));
    QImage picture = image ? CZyxImageProxy::toQImage(*image) : QImage();
    image.reset();
    if (picture.isNull())
        return picture;
    if (limit.width() > 0 && limit.height() > 0 && (picture.width() > limit.width() || picture.height() > limit.height()))
        picture = picture.scaled(limit, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    rotateImageAccordingToExifData(picture, path);
    return picture;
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
    decoder.setMaxThreadCount(1);
    connect(&loading, &QFutureWatcherBase::finished, this, &CRecentFilesModel::takeLoadedVignette);
    reloadData();
    connect(this, &QAbstractItemModel::modelReset, this, &CRecentFilesModel::onModelReset);
}

CRecentFilesModel::~CRecentFilesModel()
{
    cancel.Cancel();
    decoder.waitForDone();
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
    // One decode at a time: a running one hands over to the next when it ends.
    if (!files || loading.isRunning())
        return;
    if (currentIndex < 0 || currentIndex >= files->size() || vignettes.size() >= g_maxVignettes)
        return;
    loadingPath = files->at(currentIndex);
    Zyx::Progress* progress = &cancel;
    loading.setFuture(runOffGuiThread<QImage>(
        &decoder, [path = loadingPath, size = maxThumbnailSize, progress] { return thumbnailPicture(path, size, progress); }));
}

void CRecentFilesModel::takeLoadedVignette()
{
    const QImage picture = takeResult(loading.future());
    // A reload while the picture was decoded starts from its own list again: a picture of another file
    // than the one now due is not taken.
    if (!files || currentIndex >= files->size() || files->at(currentIndex) != loadingPath) {
        loadCurrentVignette();
        return;
    }
    if (!picture.isNull()) {
        vignettes.append({loadingPath, QPixmap::fromImage(picture)});
        ++currentIndex;
        const int n = vignettes.size();
        const QModelIndex cell = index((n - 1) / 3, (n - 1) % 3);
        emit dataChanged(cell, cell);
    } else {
        ZYX_LOG('D', QStringLiteral("Error loading file for recent files widget: %1").arg(loadingPath));
        // The next entry moves into this index.
        provider->removeRecentFile(currentIndex);
    }
    loadCurrentVignette();
}
