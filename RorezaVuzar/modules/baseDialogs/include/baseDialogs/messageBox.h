#pragma once
// Message boxes that an automation script can pre-answer.

#include <QMessageBox>

namespace ZYX_zox2 {

class CMessageBox
{
public:
    // Shows a modal box and returns the chosen button. Where nobody can answer (scripting, or no
    // real display) the text is logged and the default button comes back without showing anything.
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};

} // namespace ZYX_zox2
