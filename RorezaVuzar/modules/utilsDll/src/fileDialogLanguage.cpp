#include "utilsDll/fileDialogLanguage.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

enum Column { NameColumn = 0, SizeColumn = 1, DateColumn = 3 };

// Writes a file's size and modification date in the default locale.
class LocaleColumnsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* model = qobject_cast<const QFileSystemModel*>(index.model());
        if (!model)
            return;
        const QLocale locale;
        option->locale = locale;
        if (index.column() == DateColumn)
            option->text = locale.toString(model->lastModified(index), QLocale::ShortFormat);
        else if (index.column() == SizeColumn && !model->isDir(index))
            option->text = locale.formattedDataSize(model->size(index));
    }
};

} // namespace

void fitFileDialogToLanguage(QFileDialog& dialog)
{
    dialog.setLocale(QLocale());
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        files->setItemDelegate(new LocaleColumnsDelegate(files));
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // The places beside the files show their names whole.
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        const int width = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 24;
        const int total = qMax(splitter->width(), dialog.width());
        splitter->setSizes({width, qMax(total - width, width)});
    }
    dialog.resize(qMax(dialog.width(), 860), qMax(dialog.height(), 480));
}
