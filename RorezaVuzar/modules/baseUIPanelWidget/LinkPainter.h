#pragma once
// A clickable link drawn by hand: an icon and an underlined word that change their look while the
// pointer is over them or the keyboard is on them, and a linkActivated() signal when a button is released on
// them or Space or Return is pressed on them.

#include <QPixmap>
#include <QScopedPointer>
#include <QWidget>

class LinkPainter : public QWidget
{
    Q_OBJECT
public:
    static const int iconSize = 16;

    explicit LinkPainter(QWidget* parent = nullptr);
    ~LinkPainter() override;

    void setLink(const QPixmap& icon, const QPixmap& hoverIcon, const QString& text);
    // The link in widget pixels; empty without icons and text.
    QRect linkRect() const;
    bool isHovered() const;

signals:
    void linkActivated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Private;
    QScopedPointer<Private> d;
    bool iconsCount() const;
    QRect textRect() const;
};
