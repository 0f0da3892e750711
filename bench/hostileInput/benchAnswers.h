#pragma once
// The bench's answers to the program's dialogs, given through the window tests' answerer, and what each
// dialog said: the file dialog gets the path to open, the save's options OK, the save question "Don't
// save", the update dialog is read and put off, any other message or dialog is read and closed with Escape.

#include "dialogAnswerer.h"

#include <QStringList>

class CBenchAnswers
{
public:
    CBenchAnswers();

    void setFileToOpen(const QString& path) { m_answerer.plan(CDialogAnswerer::typePath(path)); }
    // What the dialogs answered since the last call, and forget it.
    QStringList takeSaid();

private:
    bool answer(QWidget* dialog);

    QStringList m_said;
    CDialogAnswerer m_answerer;
};
