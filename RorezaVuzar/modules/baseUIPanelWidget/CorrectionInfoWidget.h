#pragma once
// The message box a palette shows under its controls when the image's EXIF data did not allow a fully
// automatic correction: grey text and a link that dismisses the box.

#include <QPixmap>
#include <QScopedPointer>
#include <QWidget>

class CorrectionInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CorrectionInfoWidget(QWidget* parent = nullptr);
    ~CorrectionInfoWidget() override;

    void setText(const QString& text);
    void setLink(const QPixmap& icon, const QPixmap& hoverIcon, const QString& linkText);
    // The margins a palette wants: no bottom margin.
    void setPaletteMargins();
    // The message as plain text.
    QString message() const;

signals:
    void linkActivated();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Private;
    QScopedPointer<Private> d;
};
