#pragma once
// A label whose text reads from bottom to top.

#include <QLabel>

class CVerticalLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CVerticalLabel(QWidget* parent = nullptr);
    CVerticalLabel(const QString& text, QWidget* parent = nullptr);

    // Distance of the text's start from the bottom edge; no repaint is scheduled.
    void setLeftMargin(int margin) { m_leftMargin = margin; }
    // Distance of the text from the left edge, before the font's pixel size is added.
    void setTopMargin(int margin) { m_topMargin = margin; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_leftMargin = 0;
    int m_topMargin = 0;
};
