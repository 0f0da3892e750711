#pragma once
// Answers the dialogs a program opens, as a user would: one planned answer per dialog, in order (a click
// on a message box's button, a path typed into the file dialog, the options dialog's OK), then a standing
// answer for any dialog no plan takes, and else an unplanned message is read and closed with Escape.
// It keeps the text of every message box it met, and notes each answer in the screen journal.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class CDialogAnswerer : public QObject
{
public:
    // Answers the dialog and says true, or says false when the dialog is not one it answers (yet).
    using Answer = std::function<bool(QWidget*)>;

    // With the answer for every dialog that no plan takes, if any: given once per showing of a dialog, so
    // that a dialog that stays open after it (a download it started, say) is not answered again.
    explicit CDialogAnswerer(const Answer& standing = Answer());

    void plan(const Answer& answer) { m_plans.append(answer); }
    bool done() const { return m_plans.isEmpty(); }
    // The texts of the message boxes met, each once: its text and informative text, the one present or
    // both with a blank line between them.
    QStringList texts() const { return m_texts; }
    // The texts met so far, forgotten.
    QStringList takeTexts();

    // A message box's standard button (the save question's Save, Discard and Cancel by their own names).
    static Answer click(QMessageBox::StandardButton button);
    // A path pasted into the file dialog, then its Open or Save button.
    static Answer typePath(const QString& path);
    // A message box's button by its object name.
    static Answer clickNamed(const QString& name);
    // A message box's button named by its text (the Yes and No of the questions).
    static Answer clickText(const QString& text);
    // The file dialog's Cancel button.
    static Answer cancelFiles();
    // Whatever the file dialog proposes, then its Cancel button.
    static Answer readProposal(QString* name);
    // The save-options dialog: OK. With a title, only the options dialog of that title.
    static Answer acceptOptions(const QString& title = QString());
    // A dialog of the class, closed as its title bar's close button closes it.
    template <class Dialog> static Answer close()
    {
        return [](QWidget* dialog) { return qobject_cast<Dialog*>(dialog) && dialog->close(); };
    }

private:
    void answer();

    QTimer m_timer;
    QList<Answer> m_plans;
    Answer m_standing;
    QPointer<QWidget> m_answeredAsAlways;
    QStringList m_texts;
    QPointer<QWidget> m_answered;
};
