#pragma once
// Choosing a combo row the way a user does: open the popup list and click the row.

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

inline bool chooseComboRow(QComboBox* combo, int row)
{
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitForWindowExposed(view->window()))
        return false;
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    return QTest::qWaitFor([view] { return !view->isVisible(); });
}
