/*
 * Polls for the active modal widget on a 20 ms timer and answers it with simulated clicks and
 * keys. The timer also fires inside a dialog's own event loop, so code blocked in that loop still
 * gets its answer. Texts gather in a list until takeSaid() swaps it out, while a file dialog waits
 * until a path has been set.
 */
#include "dialogAnswerer.h"

#include "checkForUpdateDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

CDialogAnswerer::CDialogAnswerer()
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &CDialogAnswerer::answer);
    m_timer.start();
}

QStringList CDialogAnswerer::takeSaid()
{
    QStringList said;
    said.swap(m_said);
    return said;
}

QString CDialogAnswerer::read(QWidget* dialog) const
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        return QStringLiteral("message \"%1\"").arg(box->text());
    if (auto* update = qobject_cast<CCheckForUpdateDialog*>(dialog))
        return QStringLiteral("update dialog, %1 characters of release notes shown as text")
            .arg(update->ui.description->toPlainText().size());
    return QStringLiteral("dialog %1").arg(QString::fromLatin1(dialog->metaObject()->className()));
}

void CDialogAnswerer::answer()
{
    QWidget* dialog = QApplication::activeModalWidget();
    // The pointer to the answered dialog becomes null when that dialog is destroyed, so one that
    // stays open is not read twice.
    if (!dialog || dialog == m_answered)
        return;
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!name || !buttons || m_file.isEmpty())
            return;
        name->setText(m_file);
        // Cleared before the click, so that one path serves one dialog even if the click runs a
        // nested event loop.
        m_file.clear();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        return;
    }
    // Set before any click or key, since these may start an event loop in which this timer fires
    // again.
    m_answered = dialog;
    // The save's options: as chosen before, OK.
    if (dialog->objectName() == QLatin1String("FileSaveDialog")) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("Ok")) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    }
    m_said << read(dialog);
    if (auto* discard = dialog->findChild<QPushButton*>(QStringLiteral("discardButton")))
        QTest::mouseClick(discard, Qt::LeftButton);
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
}
