#pragma once
// The one way the program asks or tells the user something in a message box. Every box is shown
// window-modal in a local event loop. While an automation script runs nothing is shown: a standard box
// records its text with the script runner and returns its default button; a question takes the next
// answer the script prepared through the object registered as "messageBoxes", and fails the script
// when there is none.

#include <QMessageBox>
#include <QObject>
#include <QPair>
#include <QQueue>

#include <boost/shared_ptr.hpp>

namespace ZYX_zox2 {

class CMessageBox : public QObject
{
    Q_OBJECT
public:
    enum ButtonsLayout { DiscardCancelSave = 0, SaveDiscardCancel = 1 };

    explicit CMessageBox(QObject* parent = nullptr);

    // A fresh answer holder, registered with the script runner as "messageBoxes".
    static void initializeScripting();

    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // True when the user chose "Rotate".
    static bool rotateQuestion(QWidget* parent, const QString& title, const QString& text);
    // Yes or No.
    static QMessageBox::StandardButton yesNoMessage(QWidget* parent, const QString& title, const QString& text,
                                                    QMessageBox::StandardButton defaultButton);
    // Yes or No, and the check box's final state.
    static QPair<QMessageBox::StandardButton, bool>
    yesNoMessageWithCheckBox(QWidget* parent, const QString& title, const QString& text,
                             const QString& checkBoxText, bool checked, QMessageBox::StandardButton defaultButton);
    // Save, Discard or Cancel.
    static QMessageBox::StandardButton saveDiscardCancelMessage(QWidget* parent, const QString& title,
                                                                const QString& text,
                                                                QMessageBox::StandardButton defaultButton,
                                                                ButtonsLayout layout = DiscardCancelSave);
    // An open tool's pending change: Apply (apply and close the tool, the default), Reset (reset and close
    // the tool) or Cancel.
    static QMessageBox::StandardButton applyResetCancelMessage(QWidget* parent, const QString& title,
                                                               const QString& text);

#ifdef ZYX_BOXES_WITHOUT_DISPLAY
    // Without a display (offscreen or minimal platform) nobody can answer a box, so none is shown there:
    // the text is logged and the default answer comes back. Tests of the boxes themselves, and the benchmark
    // that answers them, switch this on; test and benchmark builds alone have the switch.
    static void setShowWithoutDisplay(bool show);
    // Whether boxes show without a display now, so that who switches it for a while can give it back.
    static bool showsWithoutDisplay();
#endif

    Q_INVOKABLE void setRotateQuestion(bool rotate);
    Q_INVOKABLE void setYesNoMessage(bool yes);
    Q_INVOKABLE void setYesNoMessageWithCheckBox(bool yes, bool checked);
    Q_INVOKABLE void setSaveDiscardCancelMessage(int answer);
    // 0 Apply, 1 Reset, 2 Cancel.
    Q_INVOKABLE void setApplyResetCancelMessage(int answer);

private:
    static QMessageBox::StandardButton messageHelper(QWidget* parent, const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton,
                                                     QMessageBox::Icon icon);
    static void execMsgBox(QMessageBox* box);

    QQueue<QPair<QMessageBox::StandardButton, bool>> m_yesNoWithCheckBoxAnswers;
    QQueue<QMessageBox::StandardButton> m_saveDiscardCancelAnswers;
    QQueue<QMessageBox::StandardButton> m_applyResetCancelAnswers;
    QQueue<QMessageBox::StandardButton> m_yesNoAnswers;
    QQueue<bool> m_rotateAnswers;

    static boost::shared_ptr<CMessageBox> sp_instance;
};

} // namespace ZYX_zox2
