/*
 * Sorts each dialog the answerer hands over into one to accept, one to leave open or one to
 * dismiss, and keeps a line of text for each dismissed one until takeSaid collects it.
 */
#include "benchAnswers.h"

#include "checkForUpdateDialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

QString read(QWidget* dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        return QStringLiteral("message \"%1\"").arg(box->text());
    // Only the length is reported, as the notes can be huge.
    if (auto* update = qobject_cast<CCheckForUpdateDialog*>(dialog))
        return QStringLiteral("update dialog, %1 characters of release notes shown as text")
            .arg(update->ui.description->toPlainText().size());
    return QStringLiteral("dialog %1").arg(QString::fromLatin1(dialog->metaObject()->className()));
}

} // namespace

CBenchAnswers::CBenchAnswers()
    : m_answerer([this](QWidget* dialog) { return answer(dialog); })
{
}

QStringList CBenchAnswers::takeSaid()
{
    // The swap hands the texts over and leaves the member empty.
    QStringList said;
    said.swap(m_said);
    return said;
}

bool CBenchAnswers::answer(QWidget* dialog)
{
    // The save's options: as chosen before, OK.
    if (CDialogAnswerer::acceptOptions()(dialog))
        return true;
    // A file dialog waits for its path.
    if (qobject_cast<QFileDialog*>(dialog))
        return false;
    // Read first, since the click or key below may close the dialog.
    m_said << read(dialog);
    if (auto* discard = dialog->findChild<QPushButton*>(QStringLiteral("discardButton")))
        QTest::mouseClick(discard, Qt::LeftButton);
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
    return true;
}
