#include "KeystoningToolPane.h"

#include "KeystoningCorrection.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>

namespace {
QColor getColorFromDialog(QWidget* parent)
{
    QColorDialog dialog(parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog, false);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

QPixmap swatch(const QColor& color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(color);
    return pixmap;
}

QLabel* swatchLabel(QWidget* parent, const char* name, const QString& toolTip)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(17, 17);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setToolTip(toolTip);
    return label;
}

QHBoxLayout* pageLayout(QWidget* page, const char* name)
{
    auto* layout = new QHBoxLayout(page);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(6);
    layout->setContentsMargins(9, 0, 9, 0);
    return layout;
}

QPushButton* paneButton(QWidget* parent, const char* name, const QString& text, bool focusable)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(25);
    if (!focusable)
        button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

CKeystoningToolPane::CKeystoningToolPane(QWidget* parent, CKeystoningCorrection* module)
    : CBaseCorrectionToolPane(parent, module->host(), module->id())
{
    buildForm();
    connect(m_applyButton, &QPushButton::clicked, this, &CKeystoningToolPane::apply);
    connect(m_resetButton, &QPushButton::clicked, this, &CKeystoningToolPane::reset);
    connect(m_previewButton, &QPushButton::clicked, this, [this] { emit preview(); });
    m_colorPicker->installEventFilter(this);
    m_colorPicker->setToolTip(m_colorPicker->toolTip() + QLatin1Char(' '));
    m_previewButton->hide();
    m_previewButton->setEnabled(false);
    m_verticalColorPicker->installEventFilter(this);
    m_horizontalColorPicker->installEventFilter(this);
    for (QLabel* label : {m_verticalLinesColorImage, m_verticalColorPicker, m_horizontalLinesColorImage,
                          m_horizontalColorPicker})
        label->setToolTip(label->toolTip() + QLatin1Char(' '));
}

CKeystoningToolPane::~CKeystoningToolPane() = default;

void CKeystoningToolPane::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CKeystoningToolPane"));
    resize(1012, 39);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setMinimumHeight(39);
    setMaximumSize(QWIDGETSIZE_MAX, 39);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    setWindowTitle(QStringLiteral("Form"));

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 9, 0);

    m_correctionIcon = new QLabel(this);
    m_correctionIcon->setObjectName(QStringLiteral("correctionIcon"));
    m_correctionIcon->setFixedSize(35, 35);
    layout->addWidget(m_correctionIcon);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("verticalLine"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout->addWidget(line);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("keystoningToolStackWidget"));
    m_stack->setStyleSheet(QString());
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    QHBoxLayout* pageRow = pageLayout(page, "horizontalLayout_2");
    auto* text = new QLabel(tr("Line Color"), page);
    text->setObjectName(QStringLiteral("textLabel"));
    pageRow->addWidget(text);
    m_colorPicker = swatchLabel(page, "colorPicker", tr("Line Color"));
    pageRow->addWidget(m_colorPicker);
    pageRow->addItem(new QSpacerItem(613, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_stack->addWidget(page);

    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    QHBoxLayout* page2Row = pageLayout(page2, "horizontalLayout_3");
    auto* text2 = new QLabel(tr("Line Color"), page2);
    text2->setObjectName(QStringLiteral("textLabel_2"));
    page2Row->addWidget(text2);
    page2Row->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_verticalLinesColorImage = swatchLabel(page2, "verticalLinesColorImage", tr("Vertical lines"));
    m_verticalLinesColorImage->setPixmap(QPixmap(QStringLiteral(":/icons/perspective/8-points-bar-ic-vertical-lines.png")));
    page2Row->addWidget(m_verticalLinesColorImage);
    m_verticalColorPicker = swatchLabel(page2, "verticalColorPicker", tr("Vertical lines"));
    page2Row->addWidget(m_verticalColorPicker);
    page2Row->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_horizontalLinesColorImage = swatchLabel(page2, "horizontalLinesColorImage", tr("Horizontal lines"));
    m_horizontalLinesColorImage->setPixmap(
        QPixmap(QStringLiteral(":/icons/perspective/8-points-bar-ic-horizontal-lines.png")));
    page2Row->addWidget(m_horizontalLinesColorImage);
    m_horizontalColorPicker = swatchLabel(page2, "horizontalColorPicker", tr("Horizontal lines"));
    page2Row->addWidget(m_horizontalColorPicker);
    page2Row->addItem(new QSpacerItem(512, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_stack->addWidget(page2);
    layout->addWidget(m_stack);

    m_previewButton = paneButton(this, "previewButton", tr("Preview"), true);
    layout->addWidget(m_previewButton);
    m_resetButton = paneButton(this, "resetButton", tr("Reset"), false);
    layout->addWidget(m_resetButton);
    m_applyButton = paneButton(this, "applyButton", tr("Apply"), false);
    layout->addWidget(m_applyButton);
    m_stack->setCurrentIndex(1);
}

void CKeystoningToolPane::setCorrectionIcon(const QPixmap& icon)
{
    m_correctionIcon->setPixmap(icon);
}

void CKeystoningToolPane::showToolColor(const QColor& color)
{
    const QPixmap pixmap = swatch(color);
    m_colorPicker->setPixmap(pixmap);
    m_verticalColorPicker->setPixmap(pixmap);
}

void CKeystoningToolPane::showHorizontalLinesColor(const QColor& color)
{
    m_horizontalColorPicker->setPixmap(swatch(color));
}

void CKeystoningToolPane::setToolPage(int index)
{
    if (index <= 1)
        m_stack->setCurrentIndex(index);
}

bool CKeystoningToolPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    if (watched == m_colorPicker || watched == m_verticalColorPicker) {
        const QColor color = getColorFromDialog(this);
        if (color.isValid()) {
            showToolColor(color);
            emit onColorChanged(color);
        }
        return true;
    }
    if (watched == m_horizontalColorPicker) {
        const QColor color = getColorFromDialog(this);
        if (color.isValid()) {
            showHorizontalLinesColor(color);
            emit horizontalColorChanged(color);
        }
        return true;
    }
    return false;
}

void CKeystoningToolPane::onSetPreviewButtonEnabled(bool enabled)
{
    m_previewButton->setEnabled(enabled);
}

void CKeystoningToolPane::onSetPreviewButtonVisible(bool visible)
{
    m_previewButton->setVisible(visible);
}

void CKeystoningToolPane::onSerializeToolPaneData(QMap<QString, QVariant>& data)
{
    data.insert(QStringLiteral("PreviewButtonEnabled"), m_previewButton->isEnabled());
    data.insert(QStringLiteral("correctionIcon"), m_correctionIcon->pixmap(Qt::ReturnByValue));
    data.insert(QStringLiteral("toolStackWidget"), m_stack->currentIndex());
}

void CKeystoningToolPane::onDeserializeToolPaneData(QMap<QString, QVariant> data)
{
    if (data.contains(QStringLiteral("PreviewButtonEnabled")))
        m_previewButton->setEnabled(data.value(QStringLiteral("PreviewButtonEnabled")).toBool());
    if (data.contains(QStringLiteral("correctionIcon")))
        m_correctionIcon->setPixmap(data.value(QStringLiteral("correctionIcon")).value<QPixmap>());
    if (data.contains(QStringLiteral("toolStackWidget")))
        m_stack->setCurrentIndex(data.value(QStringLiteral("toolStackWidget")).toInt());
}
