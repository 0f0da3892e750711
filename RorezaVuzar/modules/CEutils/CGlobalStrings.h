#pragma once

#include <QString>
#include <QStringList>

enum class EFileProblem;

// Translated file-dialog filters, file-type lists and user messages that several parts of the
// application share. Built once after the application's language is loaded (g_globalStrings).
class CGlobalStrings
{
public:
    CGlobalStrings();

    // Extensions of a save-dialog filter: the TIFF list for the TIFF filter, the JPEG list for the
    // JPEG filter, nothing otherwise.
    QStringList fileDialogFilterFileTypes(const QString& filter) const;
    static const QStringList& tiffFileTypes();
    static const QStringList& jpegFileTypes();

    const QString& saveFileFilter() const { return m_saveFileFilter; }
    const QString& openFileFilter() const { return m_openFileFilter; }
    const QString& openFileWithRawFilter() const { return m_openFileWithRawFilter; }
    const QString& presetFileFilter() const { return m_presetFileFilter; }
    const QString& savedFileNameSuffix() const { return m_savedFileNameSuffix; }
    const QString& notSupportString() const { return m_notSupportString; }
    const QString& notSupportManyString() const { return m_notSupportManyString; }
    const QString& cannotCreateFileString() const { return m_cannotCreateFileString; }
    const QString& jpegFileFilter() const { return m_jpegFileFilter; }
    const QString& tiffFileFilter() const { return m_tiffFileFilter; }
    const QString& rawFileFilter() const { return m_rawFileFilter; }
    const QString& fileExistsString() const { return m_fileExistsString; }
    const QString& exportAllPresetsString() const { return m_exportAllPresetsString; }
    const QString& cameraNotSupportedString() const { return m_cameraNotSupportedString; }

    // The message followed by the reason why a file could not be opened or saved, when one is known.
    static QString withReason(const QString& message, EFileProblem problem);
    // The reason alone ("" when none is known).
    static QString reasonText(EFileProblem problem);
    // Why a file was refused before its content was read: the path names nothing readable. The reason
    // is then all there is to say.
    static bool isPathProblem(EFileProblem problem);
    // What the user reads when a file is refused: that its type is not one the program opens when no
    // other fault is known (its name's suffix), else the reason, below the headline that a file of a type
    // the program opens could not be opened for its content.
    QString refusal(EFileProblem problem) const;

private:
    QString m_saveFileFilter;
    QString m_openFileFilter;
    QString m_openFileWithRawFilter;
    QString m_presetFileFilter;
    QString m_savedFileNameSuffix;
    QString m_notSupportString;
    QString m_notSupportManyString;
    QString m_notOpenedString;
    QString m_cannotCreateFileString;
    QString m_jpegFileFilter;
    QString m_tiffFileFilter;
    QString m_rawFileFilter;
    QString m_fileExistsString;
    QString m_exportAllPresetsString;
    QString m_cameraNotSupportedString;
};

// Set by the application object while it lives; null before and after.
extern CGlobalStrings* g_globalStrings;

// File name reported with the image-saved event of an image-editor run.
extern const char* const g_bufferFileName;
