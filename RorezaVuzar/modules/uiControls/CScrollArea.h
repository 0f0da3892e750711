#pragma once
// A scroll area that the wheel and the Up and Down keys do not move; it scrolls by program and by
// the other keys only.

#include <QScrollArea>

class CScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CScrollArea(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
