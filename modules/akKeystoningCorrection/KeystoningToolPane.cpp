/*
 * Builds the strip's two colour pages in a stacked widget and handles the one swatch that the base
 * class does not. The constructor fills the row between the base's beginForm and endForm, hands
 * the tool-colour swatches to the base and puts its own event filter on the horizontal-lines
 * swatch. A left press there leads to a colour choice, a repainted swatch and the
 * horizontalColorChanged signal. The shown page is set by setToolPage or by restored pane data,
 * and its index is saved beside the base's entries.
 */
#include "KeystoningToolPane.h"

#include "KeystoningCorrection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>

namespace {
// Saving and restoring must use the same key; data without it leaves the page as it is.
const QString kStackKey = QStringLiteral("toolStackWidget");

// Passing the page to the constructor installs the layout on it and makes the page its owner.
QHBoxLayout* pageLayout(QWidget* page, const char* name)
{
    auto* layout = new QHBoxLayout(page);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(6);
    layout->setContentsMargins(9, 0, 9, 0);
    return layout;
}
} // namespace

CKeystoningToolPane::CKeystoningToolPane(QWidget* parent, CKeystoningCorrection* module)
    : CBaseKeystoningToolPane(parent, module)
{
    QHBoxLayout* row = beginForm("CKeystoningToolPane", 1012);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("keystoningToolStackWidget"));
    m_stack->setStyleSheet(QString());
    // Created without a parent; addWidget below hands the page to the stack, which then owns it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    QHBoxLayout* pageRow = pageLayout(page, "horizontalLayout_2");
    auto* text = new QLabel(tr("Line color"), page);
    text->setObjectName(QStringLiteral("textLabel"));
    pageRow->addWidget(text);
    QLabel* colorPicker = swatchLabel(page, "colorPicker", tr("Line color"));
    pageRow->addWidget(colorPicker);
    pageRow->addItem(new QSpacerItem(613, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_stack->addWidget(page);

    // The eight-point tool: the vertical lines in the tool colour, the horizontal lines in their own.
    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    QHBoxLayout* page2Row = pageLayout(page2, "horizontalLayout_3");
    auto* text2 = new QLabel(tr("Line color"), page2);
    text2->setObjectName(QStringLiteral("textLabel_2"));
    page2Row->addWidget(text2);
    page2Row->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    QLabel* verticalImage = swatchLabel(page2, "verticalLinesColorImage", tr("Vertical lines"));
    verticalImage->setPixmap(QPixmap(QStringLiteral(":/icons/perspective/8-points-bar-ic-vertical-lines.png")));
    page2Row->addWidget(verticalImage);
    QLabel* verticalColorPicker = swatchLabel(page2, "verticalColorPicker", tr("Vertical lines"));
    page2Row->addWidget(verticalColorPicker);
    page2Row->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    QLabel* horizontalImage = swatchLabel(page2, "horizontalLinesColorImage", tr("Horizontal lines"));
    horizontalImage->setPixmap(QPixmap(QStringLiteral(":/icons/perspective/8-points-bar-ic-horizontal-lines.png")));
    page2Row->addWidget(horizontalImage);
    m_horizontalColorPicker = swatchLabel(page2, "horizontalColorPicker", tr("Horizontal lines"));
    page2Row->addWidget(m_horizontalColorPicker);
    page2Row->addItem(new QSpacerItem(512, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_stack->addWidget(page2);
    row->addWidget(m_stack);

    endForm(row);
    previewButton()->setMinimumHeight(25);
    // The first page added became the current one, so the eight-point page has to be chosen
    // explicitly.
    m_stack->setCurrentIndex(1);

    addToolColorSwatch(colorPicker, Qt::LeftButton);
    addToolColorSwatch(verticalColorPicker, Qt::LeftButton);
    // Not registered through addToolColorSwatch, so its presses are handled in eventFilter below
    // and its colour stays apart from the tool colour.
    m_horizontalColorPicker->installEventFilter(this);
    for (QLabel* label : {verticalImage, horizontalImage, m_horizontalColorPicker})
        markToolTip(label);
}

void CKeystoningToolPane::showHorizontalLinesColor(const QColor& color)
{
    m_horizontalColorPicker->setPixmap(swatch(color));
}

void CKeystoningToolPane::setToolPage(int index)
{
    // A negative index passes this test, but QStackedWidget ignores an index that has no page.
    if (index <= 1)
        m_stack->setCurrentIndex(index);
}

bool CKeystoningToolPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_horizontalColorPicker)
        return CBaseKeystoningToolPane::eventFilter(watched, event);
    // Returning false lets the label handle its other events, such as painting and tooltips, as
    // usual.
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    const QColor color = chooseColor();
    // An invalid colour leaves the swatch as it is and emits nothing; the press is consumed either
    // way.
    if (color.isValid()) {
        showHorizontalLinesColor(color);
        emit horizontalColorChanged(color);
    }
    return true;
}

void CKeystoningToolPane::onSerializeToolPaneData(QMap<QString, QVariant>& data)
{
    CBaseKeystoningToolPane::onSerializeToolPaneData(data);
    data.insert(kStackKey, m_stack->currentIndex());
}

void CKeystoningToolPane::onDeserializeToolPaneData(QMap<QString, QVariant> data)
{
    CBaseKeystoningToolPane::onDeserializeToolPaneData(data);
    // An index without a page, such as 5, leaves the current page showing.
    if (data.contains(kStackKey))
        m_stack->setCurrentIndex(data.value(kStackKey).toInt());
}
