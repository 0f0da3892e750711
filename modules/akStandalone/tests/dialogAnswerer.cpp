/*
 * A timer looks for an open dialog every 20 ms, which keeps working inside a modal dialog's event
 * loop while the code that opened it is blocked. On each look answer() picks one dialog and offers
 * it to the first plan, then to the standing answer, and otherwise closes a message box with
 * Escape. The static functions build those answers as lambdas that check the kind of dialog before
 * acting. A plan is dropped only when its lambda returns true, so one that meets the wrong dialog,
 * or one not ready yet, is tried again on the next look.
 */
#include "dialogAnswerer.h"

#include "screenJournal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

CDialogAnswerer::CDialogAnswerer(const Answer& standing)
    : m_standing(standing)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
    m_timer.start();
}

QStringList CDialogAnswerer::takeTexts()
{
    QStringList texts;
    // The swap empties the member as it hands the list over. A message box still open at that
    // moment is recorded again on the next look, because answer() finds the list empty.
    texts.swap(m_texts);
    return texts;
}

CDialogAnswerer::Answer CDialogAnswerer::click(QMessageBox::StandardButton button)
{
    return [button](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return false;
        // The save question names its own buttons.
        const char* name = button == QMessageBox::Save      ? "saveButton"
                           : button == QMessageBox::Discard ? "discardButton"
                           : button == QMessageBox::Cancel  ? "cancelButton"
                                                            : nullptr;
        // Named buttons are tried first. Any other button, such as Yes, has no name here and goes
        // straight to the lookup by standard button.
        QAbstractButton* target = name ? box->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
        if (!target)
            target = box->button(button);
        if (!target)
            return false;
        QTest::mouseClick(target, Qt::LeftButton);
        return true;
    };
}

CDialogAnswerer::Answer CDialogAnswerer::typePath(const QString& path)
{
    return [path](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        auto* name = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return false;
        // Pasted rather than typed key by key: typed keys open the name completer's list as soon as the
        // folder's listing arrives, and that list would take the click meant for the button.
        name->setText(path);
        // The button, not Enter: Enter may go to the name completer's list.
        auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // An opening dialog has an Open button and a saving one has Save, so one answer serves
        // both.
        QAbstractButton* accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (!accept && buttons)
            accept = buttons->button(QDialogButtonBox::Save);
        if (!accept)
            return false;
        QTest::mouseClick(accept, Qt::LeftButton);
        // A click that went elsewhere leaves the dialog open: typed again on the next look.
        return !files->isVisible();
    };
}

CDialogAnswerer::Answer CDialogAnswerer::clickNamed(const QString& name)
{
    return [name](QWidget* dialog) {
        auto* button = qobject_cast<QMessageBox*>(dialog) ? dialog->findChild<QPushButton*>(name) : nullptr;
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    };
}

CDialogAnswerer::Answer CDialogAnswerer::clickText(const QString& text)
{
    return [text](QWidget* dialog) {
        if (!qobject_cast<QMessageBox*>(dialog))
            return false;
        // The label must match exactly, and a box without such a button stays unanswered, leaving
        // the plan in place.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    };
}

CDialogAnswerer::Answer CDialogAnswerer::cancelFiles()
{
    return [](QWidget* dialog) {
        auto* buttons = qobject_cast<QFileDialog*>(dialog)
            ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            : nullptr;
        QAbstractButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        if (!cancel)
            return false;
        QTest::mouseClick(cancel, Qt::LeftButton);
        return true;
    };
}

CDialogAnswerer::Answer CDialogAnswerer::readProposal(QString* name)
{
    // The pointer is kept until the plan runs, so the string it points to must live that long.
    return [name](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        auto* edit = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        auto* buttons = files ? files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
        if (!edit || !buttons)
            return false;
        *name = edit->text();
        // Cancelling after the read means that the proposed name is not used for a file.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        return true;
    };
}

CDialogAnswerer::Answer CDialogAnswerer::acceptOptions(const QString& title)
{
    return [title](QWidget* dialog) {
        // Recognised by object name, not by class. An empty title accepts the JPEG and the TIFF
        // page alike.
        if (dialog->objectName() != QLatin1String("FileSaveDialog"))
            return false;
        if (!title.isEmpty() && dialog->windowTitle() != title)
            return false;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("OK")) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    };
}

void CDialogAnswerer::answer()
{
    // A dialog the standing answer has answered is answered again only once it has been hidden.
    if (m_answeredAsAlways && !m_answeredAsAlways->isVisible())
        m_answeredAsAlways = nullptr;
    // The modal dialog on top; the list of top-level widgets has no stacking order.
    QWidget* dialog = QApplication::activeModalWidget();
    // Matters only when no modal dialog is active: the first visible QDialog is then taken, and
    // later ones do not replace it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!dialog && widget->isVisible() && qobject_cast<QDialog*>(widget))
            dialog = widget;
    }
    if (!dialog)
        return;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        // The same box is met on every look while it stays open, so its text is added only when
        // the box differs from the one seen last or the list is empty.
        if (m_texts.isEmpty() || m_answered != box) {
            QStringList parts{box->text(), box->informativeText()};
            // Without this, a box that has only one of the two texts would be recorded with a
            // stray blank line.
            parts.removeAll(QString());
            m_texts.append(parts.join(QStringLiteral("\n\n")));
        }
    }
    m_answered = dialog;
    // Copied before any answer runs, since answering may destroy the dialog and the journal still
    // needs its class name.
    const QString what = QString::fromLatin1(dialog->metaObject()->className());
    if (!m_plans.isEmpty() && m_plans.first()(dialog)) {
        m_plans.removeFirst();
        note(QStringLiteral("answered %1 as planned").arg(what));
    } else if (dialog == m_answeredAsAlways) {
        // The standing answer has had its turn with this dialog. Returning here also keeps the
        // Escape branch from closing a message box that is meant to stay open. Plans are still
        // offered the dialog, as they are tried first.
        return;
    } else if (m_standing && m_standing(dialog)) {
        m_answeredAsAlways = dialog;
        note(QStringLiteral("answered %1 as always").arg(what));
    } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        // An unplanned message: a user reads it and closes it.
        note(QStringLiteral("closed an unplanned %1: %2").arg(what, box->text()));
        // Sent after the note, because the box may be gone once it is closed.
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
}
