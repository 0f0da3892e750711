#include "utilsDll/fileDialogLanguage.h"

#include "utilsDll/fileSizeText.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

namespace {

enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, DateColumn = 3 };

// The dialog's files with their sizes and modification dates written in the default locale. A size takes
// the unit words the program writes everywhere else ("KB", "MB"; "Ko", "Mo" in French), not Qt's binary
// ones ("KiB", "Kio"), which no other text of the program uses.
class LocaleColumnsModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        if (index.column() == DateColumn)
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        if (index.column() == SizeColumn && !files->isDir(source))
            return ZYX_zox2::fileSizeToString(files->size(source));
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void fitFileDialogToLanguage(QFileDialog& dialog)
{
    dialog.setLocale(QLocale());
    if (qobject_cast<QFileSystemModel*>(dialog.findChild<QFileSystemModel*>()))
        dialog.setProxyModel(new LocaleColumnsModel(&dialog));
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
        // The size and date columns as wide as their titles and the widest value the language writes,
        // set once: sized to their rows, they would be measured again at every row the folder's reading
        // brings, also while the dialog closes.
        const QLocale locale;
        const QFontMetrics rows = files->fontMetrics();
        const int margin = 2 * (files->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, files) + 1) + 8;
        // The widest size: a picture of some gigabytes, written in megabytes.
        const QString widest[] = {ZYX_zox2::fileSizeToString(qint64(9999.9 * 1024 * 1024)), QString(),
                                  locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat)};
        for (int column = SizeColumn; column <= DateColumn; ++column) {
            const QString title = files->model() ? files->model()->headerData(column, Qt::Horizontal).toString() : QString();
            const int width = qMax(header->fontMetrics().horizontalAdvance(title) + 2 * margin,
                                   rows.horizontalAdvance(widest[column - SizeColumn]) + margin);
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            header->resizeSection(column, width);
        }
        // A file's type is its name's extension, and the types offered stand in the list below: the
        // names take that room ("JPEG-Bilddatei", « Fichier jpg » are wide).
        header->setSectionHidden(TypeColumn, true);
    }
    // The places beside the files show their names whole.
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        const int width = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 24;
        const int total = qMax(splitter->width(), dialog.width());
        splitter->setSizes({width, qMax(total - width, width)});
    }
    // Wide enough for names of some 50 letters beside the size and date.
    dialog.resize(qMax(dialog.width(), 960), qMax(dialog.height(), 480));
}
