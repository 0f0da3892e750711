#pragma once
// The installer's window around one pane: its title on top, Go Back and Continue below.
#include <QWidget>

class InstallerPane;
class QLabel;
class QPushButton;

class InstallerWindow : public QWidget
{
    Q_OBJECT
public:
    explicit InstallerWindow(InstallerPane* pane, QWidget* parent = nullptr);

    InstallerPane* pane() const { return m_pane; }
    // True once the pane let the user go on.
    bool leftForward() const { return m_leftForward; }

signals:
    void paneLeft(int direction);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void leave(int direction);

    InstallerPane* m_pane;
    QLabel* m_title;
    QPushButton* m_back;
    QPushButton* m_continue;
    bool m_entered = false;
    bool m_leftForward = false;
};
