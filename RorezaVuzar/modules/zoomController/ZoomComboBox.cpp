/*
 * Turns a picked entry or a typed percentage into a zoom number, shows it and reports it with
 * zoomChanged. Both ways end in setZoomComboText, which blocks the combo box's own signals while
 * it changes the text, so showing a zoom never starts another change. The last shown text is kept
 * in m_lastText: focus empties the field, and leaving it without a valid number, or pressing
 * Escape, brings that text back. The fit zoom is asked from CZoomController each time it is
 * needed, since it can change.
 */
#include "ZoomComboBox.h"

#include "ZoomController.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>


namespace {
// The number of a typed or shown percentage; the language may put a no-break space before the sign.
QString stripped(QString text)
{
    // "100 %" and "100%" both become "100". Other characters stay, so "12a" is still "12a" and is
    // left for the validator to judge.
    QString digits;
    for (const QChar c : text)
        if (c != QLatin1Char('%') && !c.isSpace())
            digits.append(c);
    return digits;
}
} // namespace

QValidator::State CZoomTextValidator::validate(QString& input, int& pos) const
{
    // Works on a copy, so the sign and blanks the user typed stay in the field.
    QString copy = stripped(input);
    return CValueFieldValidator::validate(copy, pos);
}

CZoomComboBox::CZoomComboBox(QSlider* slider, QWidget* parent)
    : QComboBox(parent)
    , m_fitText(tr("Fit to view"))
    , m_lastText(m_fitText)
    , m_slider(slider)
    , m_validator(new CZoomTextValidator(this))
{
    setObjectName(QStringLiteral("zoomCombo"));
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFrame(true);
    setCompleter(nullptr);
    // The combo box filters its own events, which lets eventFilter see focus and key events before
    // the normal handlers do.
    installEventFilter(this);
    const int width = QFontMetrics(QFont(QStringLiteral("Lucida Grande"), 12)).horizontalAdvance(m_fitText) + 38;
    setMinimumSize(width, 0);
    setMaximumSize(width, QWIDGETSIZE_MAX);
    setEntries({{m_fitText, eFit}, {percentText(25), e25}, {percentText(50), e50},
                {percentText(75), e75}, {percentText(100), e100}, {percentText(200), e200}});
    m_validator->setRange(1, CZoomController::maximumZoom, 0);
    lineEdit()->setValidator(m_validator);
    // Connected only after setEntries, because setting a model makes its first entry current and
    // would report a zoom during construction. Both signals are needed: picking the entry that is
    // already current sends activated but not currentIndexChanged.
    connect(this, qOverload<int>(&QComboBox::activated), this, &CZoomComboBox::onZoomComboChanged);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &CZoomComboBox::onZoomComboChanged);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &CZoomComboBox::onZoomComboTextChanged);
}

QString CZoomComboBox::percentText(int zoom)
{
    // "100 %" in English; each language writes the percent sign its own way ("100%" in Japanese).
    return tr("%1 %", "a zoom in percent").arg(zoom);
}

void CZoomComboBox::setEntries(const QList<QPair<QString, int>>& entries)
{
    auto* model = new QStandardItemModel(this);
    for (const auto& entry : entries) {
        auto* item = new QStandardItem(entry.first);
        item->setEditable(false);
        // The number travels beside the text, so a translated label never has to be read back.
        item->setData(entry.second, valueRole);
        model->appendRow(item);
    }
    setModel(model); // deletes the previous model, a child of the combo box
}

void CZoomComboBox::setZoomComboText(int zoom)
{
    const QSignalBlocker blocker(this);
    // With no entry current, picking the same one again counts as a change. This also empties the
    // field, so the text must be set afterwards.
    setCurrentIndex(-1);
    // The fit zoom is shown by name even when it was typed: with a fit of 37, typing 37 shows the
    // fit text and 38 shows "38 %".
    m_lastText = zoom == CZoomController::instance()->fitZoom() ? m_fitText : percentText(zoom);
    setEditText(m_lastText);
}

void CZoomComboBox::onZoomComboChanged(int index)
{
    // Index -1 means that no entry is current, which is no choice of a zoom.
    if (index < 0 || index >= model()->rowCount())
        return;
    int value = model()->index(index, 0).data(valueRole).toInt();
    // eFit is 0, a mark and not a zoom, so it is replaced before anything is shown or sent.
    if (value == eFit)
        value = CZoomController::instance()->fitZoom();
    setZoomComboText(value);
    emit zoomChanged(value);
}

void CZoomComboBox::onZoomComboTextChanged()
{
    // Read as the value fields read a number: past the largest zoom is the largest, never the keys that fit.
    int value = 0;
    m_validator->read(stripped(currentText()), &value);
    // Raises small numbers to the smallest zoom: with a minimum of 10, a typed 5 is applied as 10.
    // A value left at 0 is raised the same way.
    value = qMax(value, CZoomController::instance()->minZoom());
    setZoomComboText(value);
    emit zoomChanged(value);
}

void CZoomComboBox::onMinZoomChanged()
{
    const QString text = lineEdit()->text();
    // Replacing the model selects its first entry, the fit. Unblocked, that would change the zoom
    // although the user picked nothing; it also overwrites the text, hence the copy taken above
    // and put back at the end.
    const QSignalBlocker blocker(this);
    const int fit = CZoomController::instance()->fitZoom();
    QList<QPair<QString, int>> entries{{m_fitText, eFit}};
    // Lists only percentages above the fit zoom. A fit of 30 leaves out 25 but keeps 50 and 75; a
    // fit of 50 leaves out both 25 and 50. The entries for 100 and 200 stay in any case.
    if (fit <= 24)
        entries.append({percentText(25), e25});
    if (fit <= 49)
        entries.append({percentText(50), e50});
    if (fit <= 74)
        entries.append({percentText(75), e75});
    entries.append({percentText(100), e100});
    entries.append({percentText(200), e200});
    setEntries(entries);
    setEditText(text);
}

bool CZoomComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        clearFocus();
    return QComboBox::event(event);
}

bool CZoomComboBox::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* edit = lineEdit();
    if (watched == this && edit && edit->isEnabled()) {
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && edit->isModified()) {
            // An edit's Escape is the field's before it is the window's (which leaves an open tool).
            event->accept();
        } else if (event->type() == QEvent::FocusIn && !edit->text().isEmpty()) {
            // The user types into an empty field; the shown text comes back if nothing valid is typed.
            m_lastText = edit->text();
            edit->clear();
        } else if (event->type() == QEvent::FocusOut) {
            QString text = edit->text();
            int pos = 0;
            if (m_validator->validate(text, pos) != QValidator::Acceptable)
                edit->setText(m_lastText);
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CZoomComboBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape && lineEdit() && lineEdit()->isModified()) {
        // Escape gives back the zoom the field showed before the typing.
        lineEdit()->setText(m_lastText);
        // setText has cleared the modified flag, so a second Escape is no longer taken here and
        // goes on to the base class.
        lineEdit()->selectAll();
        return;
    }
    // Digits, arrows, Enter and the like edit the field as usual. Letters end here and are never
    // typed into it, even those without an action.
    if (key < Qt::Key_A || key > Qt::Key_Z) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_C: emit cropAction(); break;
    case Qt::Key_F: emit fullScreenAction(); break;
    case Qt::Key_G: emit toggleGridOverlayAction(); break;
    case Qt::Key_H: emit handToolAction(); break;
    case Qt::Key_P: emit fastPreviewAction(); break;
    // Undo and redo need Control; a plain Y or Z does nothing.
    case Qt::Key_Y: if (control) emit redoAction(); break;
    case Qt::Key_Z: if (control) emit undoAction(); break;
    default: break;
    }
}

void CZoomComboBox::keyReleaseEvent(QKeyEvent* event)
{
    // Releases of letter keys are dropped like their presses, so the base class doesn't see half a
    // keystroke.
    if (event->key() < Qt::Key_A || event->key() > Qt::Key_Z)
        QComboBox::keyReleaseEvent(event);
}
