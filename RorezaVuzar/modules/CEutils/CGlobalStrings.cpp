/*
 * Builds the file dialog filters and user messages, and turns file problems into sentences. The
 * constructor translates its texts once and stores them, so the translator must be installed
 * before the object is created, and a later language change does not reach them. The reasons are
 * translated at each call instead. For a file that cannot be opened, refusal chooses between the
 * unsupported type text, the bare reason, and the general message followed by the reason.
 */
#include "CGlobalStrings.h"

#include "IProcessEngine.h"

#include "utilsDll/sharedConstants.h"

#include <QObject>

// Starts as null, so code that may run before it is assigned has to test it.
CGlobalStrings* g_globalStrings = nullptr;
const char* const g_bufferFileName = "Buffer";

namespace {

const QString& jpgPatterns()
{
    // Only the star is added here; the dot has to come with the extension constants.
    static const QString patterns = QStringLiteral("*%1 *%2").arg(g_jpegExt2, g_jpegExt1);
    return patterns;
}

const QString& tiffPatterns()
{
    static const QString patterns = QStringLiteral("*%1 *%2").arg(g_tiffExt1, g_tiffExt2);
    return patterns;
}

const QString& rawPatterns()
{
    // A RAW extension added here reaches both the RAW filter and the combined open filter, since
    // the constructor builds the two from this list.
    static const QString patterns =
        QStringLiteral("*.crw *.mrw *.arw *.raf *.pef *.orf *.rw2 *.nrw *.srw *.cr2 *.nef *.dng *.rwl");
    return patterns;
}

QString filter(const QString& translatedName, const QString& patterns)
{
    // Gives the form Qt's file dialogs parse, such as "Preset files (*.preset)", with patterns
    // separated by spaces inside the parentheses.
    return translatedName + QStringLiteral(" (") + patterns + QStringLiteral(")");
}

} // namespace

CGlobalStrings::CGlobalStrings()
{
    const QString& jpg = jpgPatterns();
    const QString& tiff = tiffPatterns();
    const QString& raw = rawPatterns();
    // The results are dropped: these calls only make the static lists exist from construction on.
    tiffFileTypes();
    jpegFileTypes();

    m_jpegFileFilter = filter(QObject::tr("JPEG image files"), jpg);
    m_tiffFileFilter = filter(QObject::tr("TIFF image files"), tiff);
    m_rawFileFilter = filter(QObject::tr("RAW image files"), raw);
    // Qt reads ";;" as the border between two filters, so the save dialog offers JPEG and TIFF as
    // separate choices. The open filters below join their patterns with spaces into a single
    // choice.
    m_saveFileFilter = m_jpegFileFilter + QStringLiteral(";;") + m_tiffFileFilter;
    m_openFileFilter = filter(QObject::tr("Image files"), jpg + QLatin1Char(' ') + tiff);
    m_openFileWithRawFilter =
        filter(QObject::tr("Image files"), jpg + QLatin1Char(' ') + tiff + QLatin1Char(' ') + raw);
    m_presetFileFilter = filter(QObject::tr("Preset files"), QStringLiteral("*.preset"));
    m_savedFileNameSuffix = QStringLiteral("_ZyxPE");
    m_notSupportString = QObject::tr("This file type is not supported. Zyx Orthix opens JPEG and TIFF files.");
    m_notSupportManyString = QObject::tr("These file types are not supported. Zyx Orthix opens JPEG and TIFF files.");
    m_notOpenedString = QObject::tr("The file could not be opened.");
    // The %1 here and in the next text stays in the stored string; whoever shows the message must
    // fill it in with arg().
    m_cannotCreateFileString = QObject::tr("Can’t create file with name %1. Try to use another name.");
    // No space or line break surrounds %1, so the inserted text has to bring its own, or the file
    // name runs into the words beside it.
    m_fileExistsString = QObject::tr("The following file already exists:%1Do you want to overwrite it?");
    m_exportAllPresetsString = QObject::tr("Export all presets");
    m_cameraNotSupportedString = QObject::tr("This image cannot be processed since it was taken with a camera "
                                             "that is not supported by this version of %1.")
                                     .arg(QStringLiteral("Zyx Orthix"));
}

QStringList CGlobalStrings::fileDialogFilterFileTypes(const QString& filter) const
{
    // Compares whole translated texts, so the filter must be one this object handed out. The
    // combined open and save filters match neither and give an empty list.
    if (filter == m_tiffFileFilter)
        return tiffFileTypes();
    if (filter == m_jpegFileFilter)
        return jpegFileTypes();
    return QStringList();
}

const QStringList& CGlobalStrings::tiffFileTypes()
{
    static const QStringList exts{g_tiffExt1, g_tiffExt2};
    return exts;
}

const QStringList& CGlobalStrings::jpegFileTypes()
{
    // g_jpegExt1 comes first here but second in jpgPatterns, so a position in one says nothing
    // about the other.
    static const QStringList exts{g_jpegExt1, g_jpegExt2};
    return exts;
}

QString CGlobalStrings::reasonText(EFileProblem problem)
{
    QString reason;
    // There is no default case: a problem without a case leaves the reason empty, just as None
    // does, and withReason then shows the message alone. A new EFileProblem value needs its
    // sentence here.
    switch (problem) {
    case EFileProblem::None:
        break;
    case EFileProblem::Missing:
        reason = QObject::tr("The file does not exist.");
        break;
    case EFileProblem::Unreadable:
        reason = QObject::tr("The file cannot be read.");
        break;
    case EFileProblem::NotAFile:
        reason = QObject::tr("The path names no file but a folder, pipe or device.");
        break;
    case EFileProblem::LinkLoop:
        reason = QObject::tr("The path is a loop of symbolic links.");
        break;
    case EFileProblem::GreyOrCmyk:
        reason = QObject::tr("Grayscale and CMYK pictures are not supported.");
        break;
    // Repeats the lower bound of isImageSizeSupported; the two must change together.
    case EFileProblem::TooSmall:
        reason = QObject::tr("The picture is smaller than 32 pixels.");
        break;
    case EFileProblem::Damaged:
        reason = QObject::tr("The file is damaged.");
        break;
    case EFileProblem::PictureTooLarge:
        reason = QObject::tr("The picture is too large to be opened.");
        break;
    case EFileProblem::OutOfMemory:
        reason = QObject::tr("There is not enough memory to open the picture.");
        break;
    case EFileProblem::Cancelled:
        reason = QObject::tr("The opening was canceled.");
        break;
    case EFileProblem::NoSpace:
        reason = QObject::tr("There is no space left on the disk.");
        break;
    case EFileProblem::PermissionDenied:
        reason = QObject::tr("Permission denied.");
        break;
    case EFileProblem::WriteProtected:
        reason = QObject::tr("The file is write-protected.");
        break;
    case EFileProblem::FolderNotWritable:
        reason = QObject::tr("The folder cannot be written.");
        break;
    case EFileProblem::ReadOnlyDisk:
        reason = QObject::tr("The disk or folder is read-only.");
        break;
    case EFileProblem::FolderGone:
        reason = QObject::tr("The folder no longer exists.");
        break;
    case EFileProblem::TooLarge:
        reason = QObject::tr("The file is too large for this disk.");
        break;
    case EFileProblem::NameTooLong:
        reason = QObject::tr("The file name is too long.");
        break;
    case EFileProblem::MetadataNotWritten:
        // The framework's save replaces a file only by a complete one: nothing was written.
        reason = QObject::tr("The picture’s metadata could not be written. No file was changed.");
        break;
    }
    return reason;
}

QString CGlobalStrings::withReason(const QString& message, EFileProblem problem)
{
    const QString reason = reasonText(problem);
    // For Damaged and "The file could not be opened." this gives that sentence, a blank line, then
    // "The file is damaged."
    return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
}

bool CGlobalStrings::isPathProblem(EFileProblem problem)
{
    // In these cases the path itself leads to no readable file, so refusal shows the reason
    // without the general message.
    return problem == EFileProblem::Missing || problem == EFileProblem::Unreadable || problem == EFileProblem::NotAFile
        || problem == EFileProblem::LinkLoop;
}

QString CGlobalStrings::refusal(EFileProblem problem) const
{
    // None means a refusal without a known file problem, which is put down to the file's type.
    if (problem == EFileProblem::None)
        return m_notSupportString;
    // Missing gives just "The file does not exist.", while OutOfMemory gives the general message
    // first and its reason below.
    return isPathProblem(problem) ? reasonText(problem) : withReason(m_notOpenedString, problem);
}
