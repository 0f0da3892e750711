#include "CorrectionInfoWidget.h"

#include "LinkPainter.h"

#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

struct CorrectionInfoWidget::Private {
    QPointer<LinkPainter> link;
    QPointer<QTextEdit> text;
    // The text box's own minimum height, before any fitting fixes its height.
    int textMinimumHeight = 0;
};

CorrectionInfoWidget::CorrectionInfoWidget(QWidget* parent)
    : QWidget(parent)
    , d(new Private)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("correctionInfoContainer"));
    container->setContentsMargins(0, 0, 0, 0);
    auto* containerLayout = new QVBoxLayout(container);
    layout->addWidget(container);

    d->text = new QTextEdit(container);
    d->text->setReadOnly(true);
    d->text->setTextInteractionFlags(Qt::NoTextInteraction);
    // A note that takes no key is no stop of the keyboard's way through the palettes.
    d->text->setFocusPolicy(Qt::NoFocus);
    d->text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->text->setFrameShape(QFrame::NoFrame);
    d->text->viewport()->setCursor(Qt::ArrowCursor);
    d->text->setStyleSheet(QStringLiteral("background: transparent; color: #d4d4d4; font-size: 12px;"));
    containerLayout->addWidget(d->text);
    d->textMinimumHeight = d->text->minimumHeight();

    d->link = new LinkPainter(container);
    d->link->setFixedHeight(20);
    containerLayout->addWidget(d->link);
    connect(d->link, &LinkPainter::linkActivated, this, &CorrectionInfoWidget::linkActivated);
    hide();
}

CorrectionInfoWidget::~CorrectionInfoWidget() = default;

void CorrectionInfoWidget::setText(const QString& text)
{
    // The message may quote the image's own EXIF text (a lens name): never read as markup.
    if (d->text)
        d->text->setPlainText(text);
}

void CorrectionInfoWidget::setLink(const QPixmap& icon, const QPixmap& hoverIcon, const QString& linkText)
{
    if (d->link)
        d->link->setLink(icon, hoverIcon, linkText);
}

void CorrectionInfoWidget::setPaletteMargins()
{
    layout()->setContentsMargins(0, 10, 0, 0);
}

QString CorrectionInfoWidget::message() const
{
    return d->text ? d->text->document()->toPlainText() : QString();
}

void CorrectionInfoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!d->text)
        return;
    // The text box is exactly as high as its wrapped text.
    d->text->document()->setTextWidth(d->text->viewport()->width());
    const QMargins margins = d->text->contentsMargins();
    const int height = margins.top() + margins.bottom() + int(std::lround(d->text->document()->size().height()));
    // A fixed height is also a minimum height: comparing with the present one would never let it shrink.
    d->text->setFixedHeight(qMax(height, d->textMinimumHeight));
}
