#include "ARWidget.h"

#include "ARDelegate.h"
#include "AREdit.h"
#include "ARModel.h"
#include "CComboEditMouseObserver.h"
#include "CHintLineEdit.h"

#include <utilsDll/logger.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

namespace {

// The ratio box, whose open list shows every entry whole however narrow the box is.
class ARComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        QAbstractItemView* list = view();
        // The entries' own size hints give their height only: their texts are measured.
        int widest = 0;
        for (int row = 0; row < count(); ++row)
            widest = qMax(widest, list->fontMetrics().horizontalAdvance(itemText(row)));
        const int scrollBar = count() > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0;
        // The list's frame and the margin the style keeps on each side of an entry's text.
        const int textMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        list->setMinimumWidth(widest + 2 * textMargin + scrollBar + 2 * list->frameWidth());
        QComboBox::showPopup();
    }
};

} // namespace

struct ARWidget::Data
{
    QPointer<QComboBox> combo;
    QPointer<ARModel> model;
    // The last row chosen that is not "Add Custom…": what the widget stands for while typing.
    int lastIndex = -1;
};

ARWidget::ARWidget(QWidget* parent)
    : QWidget(parent)
    , d(new Data)
{
    ZYX_TRACE();
    setFocusPolicy(Qt::NoFocus);
    QComboBox* combo = new ARComboBox(this);
    combo->setInsertPolicy(QComboBox::InsertAfterCurrent);
    // The box takes the room its palette row gives it, not the width of its longest entry: "Add Custom…"
    // runs long in some languages and would push the row's label to the palette's edge and the box past
    // the other. The open list still widens to show every entry whole.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(10);
    combo->setFrame(true);
    combo->setContextMenuPolicy(Qt::NoContextMenu);
    combo->setMaxVisibleItems(16);
    combo->setItemDelegate(new ARDelegate(combo));
    d->combo = combo;

    QHBoxLayout* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(combo);

    connect(combo, QOverload<int>::of(&QComboBox::activated), this, &ARWidget::onActivated);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ARWidget::onCurrentIndexChanged);
    new CComboEditMouseObserver(this, combo);
}

ARWidget::~ARWidget() = default;

void ARWidget::setAspectRatios(const QList<QPair<QString, qreal>>& ratios, bool withCustom, int maxCustom, int current)
{
    ZYX_TRACE();
    if (!d->combo)
        return;
    // The model in place writes its additions first, so the new one reads them and none is lost
    // when the old one is released.
    if (d->model)
        d->model->saveCustomRatios();
    ARModel* model = new ARModel(d->combo, ratios, withCustom, maxCustom);
    d->model = model;
    d->combo->setModel(model);
    if (current >= 0 && current < ratios.size())
        d->combo->setCurrentIndex(current);
}

void ARWidget::applyRow(int row, bool manual)
{
    if (!d->combo || !d->model)
        return;
    QComboBox* combo = d->combo;
    combo->blockSignals(true);
    if (row != d->model->addCustomRow()) {
        const bool wasTyping = combo->isEditable();
        if (wasTyping)
            combo->setEditable(false);
        combo->setCurrentIndex(row);
        combo->blockSignals(false);
        if (wasTyping)
            emit typingChanged(false);
        const qreal ratio = d->model->ratioAt(row);
        if (manual)
            emit aspectRatioChanged(ratio);
        else
            emit autoAspectRatioChanged(ratio);
        return;
    }
    combo->setEditable(true);
    emit typingChanged(true);
    AREdit* edit = new AREdit(combo);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    combo->setLineEdit(edit);
    edit->showHint();
    combo->installEventFilter(this);
    combo->blockSignals(false);
}

void ARWidget::onActivated(int row)
{
    applyRow(row, true);
}

void ARWidget::onCurrentIndexChanged(int row)
{
    if (d->model && row != d->model->addCustomRow())
        d->lastIndex = row;
}

void ARWidget::setCurrentIndex(int row)
{
    ZYX_TRACE();
    d->lastIndex = row;
    if (d->combo)
        d->combo->setCurrentIndex(row);
    applyRow(row, false);
}

int ARWidget::currentIndex() const
{
    const int row = d->combo ? d->combo->currentIndex() : -1;
    if (d->model && row == d->model->addCustomRow())
        return d->lastIndex;
    return row == -1 ? 1 : row;
}

qreal ARWidget::currentAspectRatio() const
{
    if (!d->combo || !d->model)
        return -1;
    const int row = d->combo->currentIndex();
    if (row == d->model->addCustomRow())
        return d->model->ratioAt(d->lastIndex);
    return row == -1 ? -1 : d->model->ratioAt(row);
}

void ARWidget::setCurrentAspectRatio(qreal ratio)
{
    if (!d->combo || !d->model)
        return;
    const int row = d->model->findRatio(ratio);
    if (row == -1)
        return;
    d->lastIndex = row;
    d->combo->setCurrentIndex(row);
}

void ARWidget::setCurrentAspectRatioAndEmitSignal(qreal ratio)
{
    setCurrentAspectRatio(ratio);
    emit aspectRatioChanged(currentAspectRatio());
}

void ARWidget::blockComboSignals(bool block)
{
    if (d->combo)
        d->combo->blockSignals(block);
}

void ARWidget::leaveTyping()
{
    const bool wasTyping = d->combo && d->combo->isEditable();
    blockSignals(true);
    applyRow(d->lastIndex, true);
    blockSignals(false);
    if (wasTyping)
        emit typingChanged(false);
    if (d->combo)
        d->combo->removeEventFilter(this);
}

bool ARWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != d->combo)
        return QWidget::eventFilter(watched, event);
    QComboBox* combo = d->combo;
    auto* edit = qobject_cast<CHintLineEdit*>(combo->lineEdit());
    if (event->type() == QEvent::ShortcutOverride) {
        // While a ratio is typed, Escape is the field's, not the window's (which leaves an open tool).
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && combo->isEditable())
            event->accept();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape && combo->isEditable()) {
            // Escape gives back the ratio chosen before, as leaving the field does.
            leaveTyping();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && d->model && edit) {
            // A typed ratio already in the list, given or custom, selects that row.
            const int row = d->model->rowOfCustomText(edit->text());
            if (row != -1) {
                d->lastIndex = row;
                applyRow(row, true);
                return true;
            }
            // No ratio ("0/5", a side left out): the field says what it takes, and the next key starts
            // a new ratio rather than adding to the one it cannot take.
            if (edit->isTextEntered() && !edit->isInputAcceptable()) {
                edit->restartWithHint();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        leaveTyping();
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::OtherFocusReason)
            combo->setFocus(Qt::OtherFocusReason);
    }
    return false;
}
