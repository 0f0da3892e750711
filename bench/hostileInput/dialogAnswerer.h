#pragma once
// Answers the program's dialogs as a user does, and keeps what each said: the file dialog gets the
// path to open, the save's options OK, the save question "Don't save", the update dialog is read and put
// off, any other message or dialog is read and closed with Escape.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QWidget;

class CDialogAnswerer : public QObject
{
public:
    CDialogAnswerer();

    void setFileToOpen(const QString& path) { m_file = path; }
    // What the dialogs answered since the last call, and forget it.
    QStringList takeSaid();

private:
    void answer();
    QString read(QWidget* dialog) const;

    QTimer m_timer;
    QString m_file;
    QStringList m_said;
    QPointer<QWidget> m_answered;
};
