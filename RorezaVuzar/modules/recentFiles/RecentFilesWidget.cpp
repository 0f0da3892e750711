/*
 * Shows recent images in a table and paints the page behind it. setProvider puts a
 * CRecentFilesModel between the provider's list and the view; each showing makes the model start
 * again, and the delegate paints what the model has ready, asking by role for the item type,
 * picture or path. Activating a cell either emits openOtherFile or hands the cell's path to the
 * provider. The backdrop is a separate widget that paints itself from its own size and fixed pixel
 * offsets.
 */
#include "RecentFilesWidget.h"

#include "IRecentFilesProviderInterface.h"
#include "RecentFilesModel.h"
#include "utilsDll/GuiUtils.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <qdrawutil.h>

// ---- the table ----

CRecentFilesWidget::CRecentFilesWidget(QWidget* parent)
    : QTableView(parent)
{
    // The view does not take ownership of a delegate, so the parent given here is what deletes it.
    setItemDelegate(new CRecentFilesDelegate(this));
    setStyleSheet(QStringLiteral("background-color: transparent;"));
    // The view follows the cell under the mouse through hover events; the delegate's highlight
    // depends on the State_MouseOver that results.
    viewport()->setAttribute(Qt::WA_Hover);
}

void CRecentFilesWidget::setProvider(IRecentFilesProviderInterface* provider_)
{
    provider = provider_;
    setModel(new CRecentFilesModel(provider, this));
    // A second call would connect this slot again, and one activation would then be handled twice.
    connect(this, &QAbstractItemView::activated, this, &CRecentFilesWidget::onItemActivated);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void CRecentFilesWidget::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    auto* recent = qobject_cast<CRecentFilesModel*>(model());
    ZYX_ASSERT(recent);
    // This also starts the first decoding: the model's constructor fills itself before it connects
    // its reset signal to the loading.
    if (recent)
        recent->reloadData();
}

void CRecentFilesWidget::onItemActivated(const QModelIndex& index)
{
    auto* recent = qobject_cast<CRecentFilesModel*>(model());
    ZYX_ASSERT(recent);
    if (!recent)
        return;
    // Cells count row by row: the bottom-right one is 2 * 3 + 2 = 8, the first number past the
    // eight thumbnails.
    if (index.row() * recent->columnCount() + index.column() >= 8) {
        emit openOtherFile();
        return;
    }
    // The model gives paths only for finished thumbnails, so an unused cell, or one still waiting
    // for its picture, has none and does nothing.
    const QString path = index.data(CRecentFilesModel::PathRole).toString();
    if (path.isEmpty())
        return;
    provider->openRecentFile(path);
    // Nothing was opened (the file had gone, say): the page stays and shows the list as it is now.
    if (isVisible())
        recent->reloadData();
}

// ---- the cells ----

namespace {

// The cell's drawing area lies this far inside the cell.
const int g_cellInset = 15;

struct SPlaceholderImages
{
    QPixmap icon;
    QPixmap border;
    QPixmap hover;
};

// Loaded on first use and kept for the life of the process.
const SPlaceholderImages& placeholderImages()
{
    // Pixmaps need a running QGuiApplication, so they are built inside the function and not as
    // globals, which would be set up before main().
    static const SPlaceholderImages images{QPixmap(QStringLiteral(":/icons/recentFiles/no-recent-file-icon.png")),
                                           QPixmap(QStringLiteral(":/icons/recentFiles/no-recent-file-border.png")),
                                           QPixmap(QStringLiteral(
                                               ":/icons/recentFiles/recent-file-highlighting-(corner-5px)-hover.png"))};
    return images;
}

} // namespace

CRecentFilesDelegate::CRecentFilesDelegate(QObject* parent)
    : QItemDelegate(parent)
{
    // The pieces go round the frame counter-clockwise from the top left. The list carries no
    // names, so the order must stay as it is.
    for (const char* piece : {"left-top", "left", "left-bottom", "bottom", "right-bottom", "right", "right-top", "top"})
        shadowPixmaps.append(QPixmap(QStringLiteral(":/icons/shadow/shadow-%1.png").arg(QLatin1String(piece))));
}

// Works in three layers: the item type picks the dotted cell or a picture cell, a picture cell
// without a thumbnail gets the placeholder, and the highlight goes on last so that it lies over
// either. A 200 x 150 cell leaves an inner area of 170 x 120.
void CRecentFilesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    const QRect inner = cell.rect.adjusted(g_cellInset, g_cellInset, -g_cellInset, -g_cellInset);
    const int type = index.data(Qt::UserRole).toInt();
    painter->save();
    if (type == CRecentFilesModel::OpenOtherFileItem) {
        cell.font.setPointSize(13);
        cell.palette.setColor(QPalette::All, QPalette::Text, QColor(0xF7, 0xF7, 0xF7));
        cell.displayAlignment = Qt::AlignCenter;
        // A text wider than the cell breaks between its words.
        cell.features |= QStyleOptionViewItem::WrapText;
        drawDisplay(painter, cell, inner, tr("Open Another File…"));
        QPen dots(QColor(0xA4, 0xA4, 0xA4), 2);
        // Dash lengths count in pen widths, here 2 pixels, and the square cap adds half a width at
        // each end: dashes come out 4 pixels long with gaps of 4.
        dots.setDashPattern({1, 3});
        dots.setCapStyle(Qt::SquareCap);
        dots.setJoinStyle(Qt::BevelJoin);
        painter->setPen(dots);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(inner);
    } else {
        painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        const QPixmap thumbnail = qvariant_cast<QPixmap>(index.data(Qt::DecorationRole));
        if (!thumbnail.isNull()) {
            // The picture fills the cell, cropped at its centre.
            QSize source = inner.size().scaled(thumbnail.size(), Qt::KeepAspectRatio);
            // source is the largest area with the cell's proportions that fits in the thumbnail.
            // For a 170 x 120 inner area and a 600 x 400 thumbnail it is 566 x 400, so 17 pixels
            // are cut on the left and on the right.
            QRect sourceRect(QPoint(0, 0), source);
            sourceRect.moveCenter(thumbnail.rect().center());
            painter->drawPixmap(inner, thumbnail, sourceRect);
            ZYX_zox2::drawShadowRect(painter, inner, shadowPixmaps);
        } else {
            const SPlaceholderImages& images = placeholderImages();
            QSizeF icon = images.icon.size();
            // The icon is only ever shrunk, with its proportions kept; a smaller one is drawn at
            // its own size.
            if (icon.width() > inner.width() || icon.height() > inner.height() - 5)
                icon.scale(inner.width(), inner.height() - 4, Qt::KeepAspectRatio);
            // QRect::right() is the last pixel inside: for an inner area from 15 to 184 the middle
            // is 99, and an icon 40 wide starts at 79.
            const QRect target((inner.left() + inner.right()) / 2 - qRound(icon.width() / 2),
                               (inner.top() + inner.bottom()) / 2 + 1 - qRound(icon.height() / 2),
                               qRound(icon.width()), qRound(icon.height()));
            painter->drawPixmap(target, images.icon);
            // The same margins apply to the image and the target, so the border's edges keep their
            // thickness while the parts between them stretch.
            const QMargins margins(1, 2, 1, 2);
            qDrawBorderPixmap(painter, inner, margins, images.border, images.border.rect(), margins,
                              QTileRules(Qt::StretchTile, Qt::StretchTile));
        }
    }
    if (cell.state & QStyle::State_MouseOver)
        ZYX_zox2::drawRoundedImageBorder(painter, inner, placeholderImages().hover, 5, 7);
    // The view paints its other cells with the same painter, so the pen, brush and hints set above
    // must not remain.
    painter->restore();
}

bool CRecentFilesDelegate::helpEvent(QHelpEvent* event, QAbstractItemView*, const QStyleOptionViewItem&,
                                     const QModelIndex& index)
{
    if (!index.model())
        return false;
    // The "Open Another File…" cell and cells without a finished thumbnail have no path, and so no
    // tool tip.
    const QString path = index.data(CRecentFilesModel::PathRole).toString();
    if (path.isEmpty())
        return false;
    QToolTip::showText(event->globalPos(),
                       ZYX_zox2::plainToolTip(QLatin1Char(' ') + QFileInfo(path).fileName() + QLatin1Char(' ')));
    return true;
}

// ---- the backdrop ----

RecentFilesBackgroundWidget::RecentFilesBackgroundWidget()
    : QWidget(nullptr)
{
}

RecentFilesBackgroundWidget::RecentFilesBackgroundWidget(QWidget* parent)
    : QWidget(parent)
{
}

// The panel lies 50 pixels from the left and right and starts 100 from the top. Corner pieces keep
// their size while the pieces between them stretch with the widget. At 1000 x 700 the centre
// starts at (161, 103) and measures 678 x 494, ending at x = 839 and y = 597, just where the right
// and bottom pieces begin.
void RecentFilesBackgroundWidget::paintEvent(QPaintEvent*)
{
    static const QPixmap grain(QStringLiteral(":/icons/background_grain.png"));
    auto piece = [](const char* name) {
        return QPixmap(QStringLiteral(":/icons/recentFiles/recent-files-bg-%1.png").arg(QLatin1String(name)));
    };
    static const QPixmap leftTop = piece("left-top"), borderTop = piece("border-top"), rightTop = piece("right-top"),
                         leftMiddle = piece("left-middle"), rightMiddle = piece("right-middle"),
                         leftBottom = piece("left-bottom"), borderBottom = piece("border-bottom"),
                         rightBottom = piece("right-bottom");
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.fillRect(rect(), QColor(90, 90, 90));
    // A brush made from a pixmap repeats it as tiles, so the grain covers a widget of any size
    // unscaled.
    painter.fillRect(rect(), QBrush(grain));
    // Without a pen, drawRect fills exactly the given rectangle; an outline would run into the
    // frame pieces around it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 50));
    painter.drawPixmap(QRect(50, 100, 111, 3), leftTop);
    painter.drawPixmap(QRect(161, 100, w - 322, 3), borderTop);
    painter.drawPixmap(QRect(w - 161, 100, 111, 3), rightTop);
    painter.drawPixmap(QRect(50, 103, 111, h - 206), leftMiddle);
    painter.drawRect(QRect(161, 103, w - 322, h - 206));
    painter.drawPixmap(QRect(w - 161, 103, 111, h - 206), rightMiddle);
    painter.drawPixmap(QRect(50, h - 103, 111, 4), leftBottom);
    painter.drawPixmap(QRect(161, h - 103, w - 322, 4), borderBottom);
    painter.drawPixmap(QRect(w - 161, h - 103, 111, 4), rightBottom);
}
