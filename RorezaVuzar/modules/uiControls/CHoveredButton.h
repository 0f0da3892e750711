#pragma once
// A push button drawn with the keyboard-focus look while the mouse is over it, and only then.

#include <QPushButton>

class CHoveredButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CHoveredButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hovered = false;
};
