#pragma once
// Ends the entry of an editable combo when the user presses a mouse button anywhere else: outside
// its open popup list, or on another widget than its line edit.

#include <QComboBox>
#include <QObject>
#include <QPointer>

class CComboEditMouseObserver : public QObject
{
    Q_OBJECT

public:
    // Watches the whole application from construction on.
    CComboEditMouseObserver(QObject* parent, QComboBox* combo);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QComboBox> m_combo;
};
