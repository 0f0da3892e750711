#pragma once
// The page that holds one preview view and paints a drop shadow around the image area inside it.

#include <QWidget>

class IViewInterface;

class CShadowPage : public QWidget
{
    Q_OBJECT
public:
    explicit CShadowPage(QWidget* parent);
    void setView(IViewInterface* view) { m_view = view; }
    // The frame the shadow is drawn around, in page coordinates; empty when nothing is drawn.
    QRect imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IViewInterface* m_view = nullptr;
};
