#pragma once
// Qt's own file dialog in the language the user chose: its sizes and dates follow the application's
// default locale (the dialog's model formats them in the system's), and its columns and places fit
// their texts: at least 960 × 480, names, sizes and dates (a file's type is its name's extension).

class QFileDialog;

void fitFileDialogToLanguage(QFileDialog& dialog);
