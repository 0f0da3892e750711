#pragma once
// The start screen: a grainy backdrop with a framed panel, and on it a 3 x 3 table of the recent
// images' thumbnails whose bottom-right cell opens another file.

#include <QItemDelegate>
#include <QList>
#include <QPixmap>
#include <QTableView>
#include <QWidget>

class IRecentFilesProviderInterface;

class CRecentFilesWidget : public QTableView
{
    Q_OBJECT
public:
    explicit CRecentFilesWidget(QWidget* parent = nullptr);

    // Builds the model over the provider's list; the main window calls it once.
    void setProvider(IRecentFilesProviderInterface* provider);

signals:
    // The bottom-right cell was activated.
    void openOtherFile();

protected:
    // Every showing reloads the thumbnails from the current list.
    void showEvent(QShowEvent* event) override;

private slots:
    void onItemActivated(const QModelIndex& index);

private:
    IRecentFilesProviderInterface* provider = nullptr;
};

// Paints one cell: a thumbnail cropped to fill the cell with a drop shadow, an empty-cell placeholder,
// or the dotted "Open Another File…" cell; and the rounded highlight under the mouse.
class CRecentFilesDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit CRecentFilesDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

public slots:
    // The cell's file name as tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QList<QPixmap> shadowPixmaps;
};

// The start page's backdrop: grain over a mid grey, and a darker framed panel behind the table.
class RecentFilesBackgroundWidget : public QWidget
{
    Q_OBJECT
public:
    RecentFilesBackgroundWidget();
    explicit RecentFilesBackgroundWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
