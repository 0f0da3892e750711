#pragma once
// A group box that folds to its title strip while unchecked and toggles on a click in that strip.

#include <QGroupBox>

class CGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit CGroupBox(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onToggled(bool on);
};
