/*
 * Builds the strip in two halves around the module's own widgets: beginForm creates the row with
 * the icon and separator, the module adds its swatches, and endForm closes it with the buttons.
 * Both halves must have run before the icon or Preview is used, because the setters and the
 * saved-state slots dereference those widgets without a check. Tool-colour swatches are plain
 * labels whose input arrives in eventFilter; a picked colour first repaints the registered
 * swatches and is then announced through onColorChanged.
 */
#include "BaseKeystoningToolPane.h"

#include "BaseKeystoningCorrection.h"

#include "utilsDll/pressedBySpace.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace {
const QString kPreviewEnabledKey = QStringLiteral("PreviewButtonEnabled");
const QString kIconKey = QStringLiteral("correctionIcon");

QPushButton* paneButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(25);
    // Reached by Tab, so that an open tool can be applied or reset from the keyboard.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
} // namespace

CBaseKeystoningToolPane::CBaseKeystoningToolPane(QWidget* parent, CBaseKeystoningCorrection* module)
    : CBaseCorrectionToolPane(parent, module->host(), module->id())
{
}

QHBoxLayout* CBaseKeystoningToolPane::beginForm(const char* className, int width)
{
    // A name set before this call is kept; only an unnamed pane takes the class name.
    if (objectName().isEmpty())
        setObjectName(QLatin1String(className));
    resize(width, 39);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A fresh policy has the height-for-width flag off, so the pane's current flag is carried over
    // before its policy is replaced.
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setMinimumHeight(39);
    // Together with the equal minimum height this pins the strip at 39 pixels, while its width
    // stays free to grow.
    setMaximumSize(QWIDGETSIZE_MAX, 39);
    setWindowTitle(QStringLiteral("Form"));

    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 9, 0);

    m_correctionIcon = new QLabel(this);
    m_correctionIcon->setObjectName(QStringLiteral("correctionIcon"));
    m_correctionIcon->setFixedSize(35, 35);
    row->addWidget(m_correctionIcon);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("verticalLine"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(line);
    return row;
}

void CBaseKeystoningToolPane::endForm(QHBoxLayout* row)
{
    m_previewButton = new QPushButton(tr("Preview"), this);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    row->addWidget(m_previewButton);
    QPushButton* reset = paneButton(this, "resetButton", tr("Reset"));
    row->addWidget(reset);
    QPushButton* apply = paneButton(this, "applyButton", tr("Apply"));
    row->addWidget(apply);
    connect(apply, &QPushButton::clicked, this, &CBaseKeystoningToolPane::apply);
    connect(reset, &QPushButton::clicked, this, &CBaseKeystoningToolPane::reset);
    connect(m_previewButton, &QPushButton::clicked, this, [this] { emit preview(); });
    // Preview is offered only on the corrected picture, once something waits to be sent.
    m_previewButton->hide();
    m_previewButton->setEnabled(false);
}

QLabel* CBaseKeystoningToolPane::swatchLabel(QWidget* parent, const char* name, const QString& toolTip)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(17, 17);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setToolTip(toolTip);
    return label;
}

QPixmap CBaseKeystoningToolPane::swatch(const QColor& color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(color);
    return pixmap;
}

void CBaseKeystoningToolPane::markToolTip(QWidget* widget)
{
    widget->setToolTip(widget->toolTip() + QLatin1Char(' '));
}

void CBaseKeystoningToolPane::addToolColorSwatch(QLabel* label, Qt::MouseButtons buttons)
{
    m_toolColorSwatches.insert(label, buttons);
    label->installEventFilter(this);
    markToolTip(label);
    // The colour is a command: the keyboard reaches the swatch by Tab, and Space or Return opens the
    // colour dialog as a click does.
    label->setFocusPolicy(Qt::StrongFocus);
    label->setProperty(g_pressedBySpace, true);
}

QColor CBaseKeystoningToolPane::chooseColor()
{
    QColorDialog dialog(this);
    dialog.setOption(QColorDialog::DontUseNativeDialog, false);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

void CBaseKeystoningToolPane::setCorrectionIcon(const QPixmap& icon)
{
    m_correctionIcon->setPixmap(icon);
}

void CBaseKeystoningToolPane::showToolColor(const QColor& color)
{
    const QPixmap pixmap = swatch(color);
    // The keys are QObject pointers so that eventFilter can look up its watched object directly.
    // The cast back is valid because addToolColorSwatch, the one place that fills the map, takes a
    // QLabel.
    for (QObject* label : m_toolColorSwatches.keys())
        static_cast<QLabel*>(label)->setPixmap(pixmap);
}

bool CBaseKeystoningToolPane::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_toolColorSwatches.contains(watched))
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Other keys go on to their normal handling, so Tab still moves the focus off the swatch.
        if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
    } else if (event->type() != QEvent::MouseButtonPress
               || !(m_toolColorSwatches.value(watched) & static_cast<QMouseEvent*>(event)->button())) {
        // The event type is tested first, so the cast to QMouseEvent is reached only for a button
        // press. A swatch registered for the left button alone lets a right press through, since
        // LeftButton & RightButton is 0.
        return false;
    }
    const QColor color = chooseColor();
    // A cancelled dialog returns an invalid colour: the swatches keep theirs and no signal is
    // sent.
    if (color.isValid()) {
        showToolColor(color);
        emit onColorChanged(color);
    }
    return true;
}

void CBaseKeystoningToolPane::onSetPreviewButtonEnabled(bool enabled)
{
    m_previewButton->setEnabled(enabled);
}

void CBaseKeystoningToolPane::onSetPreviewButtonVisible(bool visible)
{
    m_previewButton->setVisible(visible);
}

void CBaseKeystoningToolPane::onSerializeToolPaneData(QMap<QString, QVariant>& data)
{
    data.insert(kPreviewEnabledKey, m_previewButton->isEnabled());
    // Taken by value; a label without a picture stores a null pixmap, and restoring that clears
    // the icon again.
    data.insert(kIconKey, m_correctionIcon->pixmap(Qt::ReturnByValue));
}

void CBaseKeystoningToolPane::onDeserializeToolPaneData(QMap<QString, QVariant> data)
{
    // A key missing from the data leaves its widget as it is. Whether Preview is shown is not
    // stored, only whether it is enabled.
    if (data.contains(kPreviewEnabledKey))
        m_previewButton->setEnabled(data.value(kPreviewEnabledKey).toBool());
    if (data.contains(kIconKey))
        m_correctionIcon->setPixmap(data.value(kIconKey).value<QPixmap>());
}
