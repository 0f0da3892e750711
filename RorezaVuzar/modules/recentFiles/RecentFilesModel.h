#pragma once
// The start screen's 3 x 3 table: up to 8 thumbnails of the recent images, most recent first, and a
// ninth cell (bottom right) that stands for opening another file. Thumbnails are decoded one after the
// other on a thread of their own, reduced to about 30 % of the screen size there, so that no picture in
// the list, however large or hostile, holds the window; an entry whose picture cannot be read is dropped
// from the list.

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QThreadPool>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <ZyxFramework/ThreadGraph.h>

class IRecentFilesProviderInterface;

class CRecentFilesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct SVignette
    {
        QString path;
        QPixmap pixmap;
    };
    enum EItemType { RecentFileItem = 0, OpenOtherFileItem = 1 };
    Q_ENUM(EItemType)
    // The role that carries a cell's path.
    static const int PathRole = Qt::UserRole + 1;

    CRecentFilesModel(IRecentFilesProviderInterface* provider, QObject* parent);
    // Stops the decode under way and waits for it: a decode stops at its next row or scan.
    ~CRecentFilesModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    QSize thumbnailLimit() const { return maxThumbnailSize; }

public slots:
    // Starts again from the provider's current list.
    void reloadData();

private slots:
    void onModelReset();
    void loadCurrentVignette();
    void takeLoadedVignette();

private:
    IRecentFilesProviderInterface* provider = nullptr;
    const QStringList* files = nullptr;
    QList<SVignette> vignettes;
    int currentIndex = -1;
    QSize maxThumbnailSize;
    // The decode of one entry at a time, and the file it reads. cancel outlives the decoder's wait.
    Zyx::Progress cancel;
    QThreadPool decoder;
    QFutureWatcher<QImage> loading;
    QString loadingPath;
};

Q_DECLARE_METATYPE(CRecentFilesModel::EItemType)
