/*
 * A 10 ms timer looks through the top-level windows, so it also fires inside the event loop of a
 * modal box whose caller is blocked. The texts are collected in order of appearance, and the
 * special display mode lasts as long as the object.
 */
#pragma once
// Answering message boxes as a user would: every box that appears is read and its OK button clicked.

#include "baseDialogs/messageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

class MessageBoxAnswerer : public QObject
{
public:
    MessageBoxAnswerer()
    {
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box || !box->isVisible() || box->property("answered").toBool())
                    continue;
                // Marked before the click, so a box that lingers until the next tick is not
                // recorded twice.
                box->setProperty("answered", true);
                texts << box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        m_timer.start(10);
    }
    ~MessageBoxAnswerer() override { ZYX_zox2::CMessageBox::setShowWithoutDisplay(false); }

    QStringList texts;

private:
    QTimer m_timer;
};
