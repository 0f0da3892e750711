#include "CComboEditMouseObserver.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>

CComboEditMouseObserver::CComboEditMouseObserver(QObject* parent, QComboBox* combo)
    : QObject(parent)
    , m_combo(combo)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool CComboEditMouseObserver::eventFilter(QObject* watched, QEvent* event)
{
    // A press reaches the application filter first for its window, then for the widget under the
    // mouse: only the widget tells where the press goes.
    if (event->type() == QEvent::MouseButtonPress && m_combo && watched->isWidgetType()) {
        const QAbstractItemView* popup = m_combo->view();
        const bool outsidePopup = popup && popup->isVisible() && !popup->underMouse();
        const bool besideEdit = m_combo->lineEdit() && watched != m_combo->lineEdit();
        if (outsidePopup || besideEdit)
            m_combo->setEditable(false);
    }
    return QObject::eventFilter(watched, event);
}
