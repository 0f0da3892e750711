/*
 * Switches one combo box between choosing and typing. Activating the append row leads from
 * onActivated to startEditing, which gives the combo a line edit and watches the combo's events.
 * Return goes through eventFilter to commitEntry, which may ask the listener for a value, while
 * focus loss or destruction of the line edit abandons the entry. These paths meet again in
 * onActivated with lastIndex, the row to return to, which closes the line edit and reports the
 * chosen pair. A model has to be set before values can be read or stored.
 */
#include "AppendComboWidget.h"

#include "AppendComboModel.h"
#include "AppendComboParts.h"
#include "CComboEditMouseObserver.h"

#include <utilsDll/logger.h>

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>

struct AppendComboWidget::Data
{
    QPointer<AppendCombo> combo;
    QPointer<AppendComboModel> model;
    // The row chosen last: an entry that adds nothing returns to it.
    int lastIndex = -1;
    QString editHint;
    QString editRegExp;
    bool eventFilterEnabled = true;
    QPointer<AppendComboEdit> edit;
};

AppendComboWidget::AppendComboWidget(QWidget* parent)
    : QWidget(parent)
    , d(new Data)
{
    ZYX_TRACE();
    setFocusPolicy(Qt::NoFocus);
    AppendCombo* combo = new AppendCombo(this);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    combo->setFrame(true);
    combo->setContextMenuPolicy(Qt::NoContextMenu);
    combo->setItemDelegate(new AppendComboDelegate(combo));
    d->combo = combo;

    QHBoxLayout* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(combo);

    connect(combo, QOverload<int>::of(&QComboBox::activated), this, &AppendComboWidget::onActivated);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AppendComboWidget::onCurrentIndexChanged);
    new CComboEditMouseObserver(this, combo);
}

AppendComboWidget::~AppendComboWidget()
{
    // The line edit dies with the combo, after this widget's own part: it must not report then.
    if (d->edit)
        disconnect(d->edit, nullptr, this, nullptr);
}

void AppendComboWidget::setModel(AppendComboModel* model)
{
    // Stored first, because QComboBox::setModel can change the current index, and
    // onCurrentIndexChanged then asks this pointer for the append row.
    d->model = model;
    d->combo->setModel(model);
    d->combo->setInsertPolicy(QComboBox::NoInsert);
}

void AppendComboWidget::setEditHint(const QString& hint)
{
    // Read by startEditing, so a change reaches the next entry, not one under way.
    d->editHint = hint;
}

void AppendComboWidget::setEditRegExp(const QString& pattern)
{
    d->editRegExp = pattern;
}

void AppendComboWidget::setMaxVisibleItems(int count)
{
    d->combo->setMaxVisibleItems(count);
}

void AppendComboWidget::setDuplicatesEnabled(bool enabled)
{
    d->combo->setDuplicatesEnabled(enabled);
}

void AppendComboWidget::setTextElideMode(Qt::TextElideMode mode)
{
    d->combo->view()->setTextElideMode(mode);
}

void AppendComboWidget::blockComboSignals(bool block)
{
    d->combo->blockSignals(block);
}

int AppendComboWidget::currentIndex() const
{
    return d->combo->currentIndex();
}

void AppendComboWidget::setCurrentIndex(int row)
{
    // QComboBox sends activated only for a user's choice, so setting a row from code neither opens
    // an entry nor emits currentValueChanged.
    d->combo->setCurrentIndex(row);
}

QString AppendComboWidget::itemText(int row) const
{
    return d->combo->itemText(row);
}

void AppendComboWidget::setCurrentName(const QString& name)
{
    if (!d->model)
        return;
    const int row = d->model->indexOfName(name);
    ZYX_ASSERT_X(row != -1);
    if (row == -1)
        return;
    // Set here as well, since onCurrentIndexChanged does not run while the combo's signals are
    // blocked.
    d->lastIndex = row;
    d->combo->setCurrentIndex(row);
}

void AppendComboWidget::setValues(const QVariantMap& values)
{
    ZYX_ASSERT(d->model);
    if (d->model)
        d->model->setValues(values);
}

void AppendComboWidget::clearValues()
{
    ZYX_ASSERT(d->model);
    if (d->model)
        d->model->clearValues();
}

void AppendComboWidget::setValueData(QString name, QVariant value)
{
    setValueByName(name, value);
}

void AppendComboWidget::setValueByName(const QString& name, const QVariant& value)
{
    ZYX_ASSERT(d->model);
    if (d->model)
        d->model->setValueByName(name, value);
}

QVariant AppendComboWidget::itemValue(int row) const
{
    ZYX_ASSERT(d->model);
    return d->model ? d->model->item(row).second : QVariant();
}

QStringList AppendComboWidget::names() const
{
    ZYX_ASSERT(d->model);
    return d->model ? d->model->names() : QStringList();
}

bool AppendComboWidget::appendValue(const QString& name, const QVariant& value)
{
    ZYX_ASSERT(d->model);
    if (!d->model)
        return false;
    if (d->model->indexOfName(name) != -1 && !d->combo->duplicatesEnabled()) {
        ZYX_ASSERT_X(false);
        return false;
    }
    return d->model->appendValue(name, value);
}

int AppendComboWidget::count() const
{
    ZYX_ASSERT(d->model);
    return d->model ? d->model->count() : -1;
}

void AppendComboWidget::setTopRow(int row)
{
    ZYX_ASSERT(d->model);
    if (d->model)
        d->model->setTopRow(row);
}

int AppendComboWidget::indexOfName(const QString& name) const
{
    ZYX_ASSERT(d->model);
    return d->model ? d->model->indexOfName(name) : -1;
}

void AppendComboWidget::onEnableEventFilter(bool enabled)
{
    d->eventFilterEnabled = enabled;
}

void AppendComboWidget::onObjectDestroyed(QObject*)
{
    // Also serves an entry ended from outside this class, as by the mouse observer's
    // setEditable(false): once the line edit is gone, the combo falls back to the last row.
    onActivated(d->lastIndex);
}

void AppendComboWidget::onCurrentIndexChanged(int row)
{
    // Passing over the append row keeps the way back: with row 2 current and the append row at 4,
    // choosing 4 leaves lastIndex at 2.
    if (d->model && row != d->model->appendItemRow())
        d->lastIndex = row;
}

void AppendComboWidget::onActivated(int row)
{
    if (!d->combo || !d->model)
        return;
    if (row == d->model->appendItemRow()) {
        startEditing();
        return;
    }
    AppendCombo* combo = d->combo;
    // The combo stays silent while its editor closes and the row is set, so onCurrentIndexChanged
    // is not entered; that is why lastIndex is assigned by hand.
    combo->blockSignals(true);
    if (combo->isEditable())
        combo->setEditable(false);
    d->lastIndex = row;
    combo->setCurrentIndex(row);
    combo->blockSignals(false);
    // No row chosen yet (an entry left at once in an empty list): the empty choice is reported as it
    // is, without asking the model for a row it does not have.
    const QPair<QString, QVariant> chosen = row == -1 ? QPair<QString, QVariant>() : d->model->item(row);
    emit currentValueChanged(chosen.first, chosen.second);
}

void AppendComboWidget::startEditing()
{
    ZYX_TRACE();
    AppendCombo* combo = d->combo;
    combo->blockSignals(true);
    combo->setEditable(true);
    // An entry under way: its line edit is replaced below and must not report its end.
    if (d->edit)
        disconnect(d->edit, nullptr, this, nullptr);
    AppendComboEdit* edit = new AppendComboEdit(combo);
    d->edit = edit;
    connect(edit, &QObject::destroyed, this, &AppendComboWidget::onObjectDestroyed);
    edit->setHint(d->editHint);
    edit->setRegExp(d->editRegExp);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // setLineEdit deletes the plain editor that setEditable(true) made and copies the combo's
    // current text into the new one, so the hint has to be shown afterwards.
    combo->setLineEdit(edit);
    edit->showHint();
    // An editable combo is its line edit's focus proxy and receives the keys first, so the filter
    // sits on the combo. Installing it again does not make it run twice.
    combo->installEventFilter(this);
    combo->blockSignals(false);
}

bool AppendComboWidget::commitEntry()
{
    // The filter can outlast a committed entry, so Return may arrive when there is no line edit.
    AppendComboEdit* edit = qobject_cast<AppendComboEdit*>(d->combo->lineEdit());
    if (!edit || !edit->isInputAcceptable() || !d->model)
        return false;
    const QString name = edit->text();
    const int row = d->model->indexOfName(name);
    if (row != -1 && !d->combo->duplicatesEnabled()) {
        d->lastIndex = row;
    } else {
        bool accept = true;
        QVariant value;
        // The listener may open windows of its own: their focus must not cancel the entry.
        d->eventFilterEnabled = false;
        emit requetToAppendData(name, accept, value);
        d->eventFilterEnabled = true;
        if (accept) {
            d->model->appendValue(name, value);
            // Found by value: a listener that attaches an existing value makes that row current.
            d->lastIndex = d->model->indexOfValue(value);
        }
    }
    // After a refusal lastIndex is unchanged, so this restores the row chosen before the entry.
    onActivated(d->lastIndex);
    return true;
}

bool AppendComboWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != d->combo)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A true result stops the key here; after false it goes on to the line edit, which
        // swallows Return while its text is unacceptable.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return commitEntry();
    } else if (event->type() == QEvent::FocusOut && d->eventFilterEnabled) {
        // Silences this widget, not the combo, so this call returns to the old row without
        // emitting currentValueChanged.
        blockSignals(true);
        onActivated(d->lastIndex);
        blockSignals(false);
        d->combo->removeEventFilter(this);
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::OtherFocusReason)
            d->combo->setFocus(Qt::OtherFocusReason);
    }
    return false;
}
