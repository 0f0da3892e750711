#include "HorizonToolPane.h"

#include "HorizonCorrection.h"

#include <QColorDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QPushButton* paneButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(25);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

CHorizonToolPane::CHorizonToolPane(QWidget* parent, CHorizonCorrection* module)
    : CBaseCorrectionToolPane(parent, module->host(), module->id())
{
    buildForm();
    connect(m_applyButton, &QPushButton::clicked, this, &CHorizonToolPane::apply);
    connect(m_resetButton, &QPushButton::clicked, this, &CHorizonToolPane::reset);
    connect(m_previewButton, &QPushButton::clicked, this, &CHorizonToolPane::preview);
    m_colorPicker->installEventFilter(this);
    m_colorPicker->setToolTip(m_colorPicker->toolTip() + QLatin1Char(' '));
    m_previewButton->hide();
    m_previewButton->setEnabled(false);
}

CHorizonToolPane::~CHorizonToolPane() = default;

void CHorizonToolPane::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CHorizonToolPane"));
    resize(539, 39);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setMinimumHeight(39);
    setMaximumSize(QWIDGETSIZE_MAX, 39);
    setWindowTitle(QStringLiteral("Form"));

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 9, 0);

    m_correctionIcon = new QLabel(this);
    m_correctionIcon->setObjectName(QStringLiteral("correctionIcon"));
    m_correctionIcon->setFixedSize(35, 35);
    m_correctionIcon->setScaledContents(true);
    layout->addWidget(m_correctionIcon);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("verticalLine"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout->addWidget(line);
    layout->addItem(new QSpacerItem(12, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));

    auto* text = new QLabel(tr("Line Color"), this);
    text->setObjectName(QStringLiteral("label_2"));
    layout->addWidget(text);
    m_colorPicker = new QLabel(this);
    m_colorPicker->setObjectName(QStringLiteral("colorPicker"));
    m_colorPicker->setFixedSize(17, 17);
    m_colorPicker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_colorPicker->setToolTip(tr("Line Color"));
    layout->addWidget(m_colorPicker);
    layout->addItem(new QSpacerItem(29, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_previewButton = new QPushButton(tr("Preview"), this);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    layout->addWidget(m_previewButton);
    m_resetButton = paneButton(this, "resetButton", tr("Reset"));
    layout->addWidget(m_resetButton);
    m_applyButton = paneButton(this, "applyButton", tr("Apply"));
    layout->addWidget(m_applyButton);
}

void CHorizonToolPane::setCorrectionIcon(const QPixmap& icon)
{
    m_correctionIcon->setPixmap(icon);
}

void CHorizonToolPane::showToolColor(const QColor& color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(color);
    m_colorPicker->setPixmap(pixmap);
}

bool CHorizonToolPane::eventFilter(QObject*, QEvent* event)
{
    // Only the swatch has this filter: any button opens the colour dialog.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    selectToolColor();
    return true;
}

void CHorizonToolPane::selectToolColor()
{
    QColorDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor color = dialog.selectedColor();
    showToolColor(color);
    emit onColorChanged(color);
}

void CHorizonToolPane::onSetPreviewButtonEnabled(bool enabled)
{
    m_previewButton->setEnabled(enabled);
}

void CHorizonToolPane::onSetPreviewButtonVisible(bool visible)
{
    m_previewButton->setVisible(visible);
}

void CHorizonToolPane::onSerializeToolPaneData(QMap<QString, QVariant>& data)
{
    data.insert(QStringLiteral("PreviewButtonEnabled"), m_previewButton->isEnabled());
    data.insert(QStringLiteral("correctionIcon"), m_correctionIcon->pixmap(Qt::ReturnByValue));
}

void CHorizonToolPane::onDeserializeToolPaneData(QMap<QString, QVariant> data)
{
    if (data.contains(QStringLiteral("PreviewButtonEnabled")))
        m_previewButton->setEnabled(data.value(QStringLiteral("PreviewButtonEnabled")).toBool());
    if (data.contains(QStringLiteral("correctionIcon")))
        m_correctionIcon->setPixmap(data.value(QStringLiteral("correctionIcon")).value<QPixmap>());
}
