/*
 * Decides whether a picture file can be opened and turns system and framework errors into
 * EFileProblem values. The check runs from cheap to costly (suffix, path status, then the
 * picture's information) and stops at the first refusal. The mapping functions keep no state and
 * answer None when a status has no specific meaning for the user. The scoped hold pairs a
 * successful holdImageProcessing with one releaseImageProcessing.
 */
#include "IProcessEngine.h"

#include <ZyxFramework/Image.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IProcessEngine::ImageProcessingHold::ImageProcessingHold(IProcessEngine* engine)
    : m_engine(engine)
{
    // With no engine, or when the engine refuses the hold, m_held stays false and the destructor
    // does nothing.
    if (m_engine)
        m_held = m_engine->holdImageProcessing();
}

IProcessEngine::ImageProcessingHold::~ImageProcessingHold()
{
    // A refused hold must not release here: the lock belongs to an outer holder on the same
    // thread. m_held also implies a non-null engine.
    if (m_held)
        m_engine->releaseImageProcessing();
}

bool IProcessEngine::isFileSupported(const QString& path)
{
    return isFileSupported(path, nullptr);
}

bool IProcessEngine::isFileSupported(const QString& path, EFileProblem* problem)
{
    // Cleared first, so a refusal by suffix returns false with None rather than a stale value from
    // the caller.
    if (problem)
        *problem = EFileProblem::None;
    static const char* const suffixes[] = {".jpg", ".jpeg", ".tif", ".tiff"};
    bool suffixKnown = false;
    for (const char* suffix : suffixes)
        suffixKnown = suffixKnown || path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    if (!suffixKnown)
        return false;
    // What the path names comes first, from its status alone: a named pipe's open would wait for a writer.
    const EFileProblem named = pathProblem(path);
    if (named != EFileProblem::None) {
        if (problem)
            *problem = named;
        return false;
    }
    Zyx::ImageStatus status;
    Zyx::Image* info = Zyx::LoadInfoImage(QFile::encodeName(path).toStdString(), Zyx::kFileFormatUnknown, Zyx::Dictionary(), &status);
    if (!info) {
        if (problem)
            *problem = openProblem(status);
        return false;
    }
    // Grey and CMYK pictures cannot be corrected.
    const int pixelType = info->GetPixelFormat().GetPixelType();
    // The pixel type is read before this, because info must not be used once released.
    Zyx::Object::Release(info);
    const bool supported = pixelType != Zyx::kPixelTypeGray && pixelType != Zyx::kPixelTypeCMYK;
    if (!supported && problem)
        *problem = EFileProblem::GreyOrCmyk;
    return supported;
}

EFileProblem pathProblem(const QString& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes, and links that form a loop
    // fail with ELOOP.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // ENOTDIR means a parent in the path is not a folder, as in a.jpg/b.jpg, so the file
        // cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR)
            return EFileProblem::Missing;
        return errno == ELOOP ? EFileProblem::LinkLoop : EFileProblem::Unreadable;
    }
    return S_ISREG(st.st_mode) ? EFileProblem::None : EFileProblem::NotAFile;
}

EFileProblem openProblem(const Zyx::ImageStatus& status)
{
    switch (status.GetCode()) {
    case Zyx::kImageStatusFileNotFound:
        return EFileProblem::Missing;
    case Zyx::kImageStatusCannotRead:
        return status.GetSystemError() == ELOOP ? EFileProblem::LinkLoop : EFileProblem::Unreadable;
    case Zyx::kImageStatusUnknownFormat:
    case Zyx::kImageStatusCorrupt:
        return EFileProblem::Damaged;
    case Zyx::kImageStatusTooLarge:
        return EFileProblem::PictureTooLarge;
    case Zyx::kImageStatusOutOfMemory:
        return EFileProblem::OutOfMemory;
    case Zyx::kImageStatusCancelled:
        return EFileProblem::Cancelled;
    default:
        return EFileProblem::None;
    }
}

EFileProblem saveProblem(const QString& path, const Zyx::ImageStatus& status)
{
    if (status.GetCode() == Zyx::kImageStatusMetadataError)
        return EFileProblem::MetadataNotWritten;
    // The system error is consulted for a failed write only; other statuses give None.
    if (status.GetCode() != Zyx::kImageStatusCannotWrite)
        return EFileProblem::None;
    switch (status.GetSystemError()) {
    case ENOSPC:
    case EDQUOT:
        return EFileProblem::NoSpace;
    case EPERM:
        return EFileProblem::WriteProtected;
    case EROFS:
        return EFileProblem::ReadOnlyDisk;
    case EFBIG:
        return EFileProblem::TooLarge;
    case ENAMETOOLONG:
        return EFileProblem::NameTooLong;
    case EISDIR:
        // A folder has the name: told before anything is rendered.
        return EFileProblem::NotAFile;
    // If the folder still exists, the cause lies elsewhere and stays unnamed.
    case ENOENT:
    case ENOTDIR:
        // The temporary copy is made in the file's folder: gone, it cannot be made.
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? EFileProblem::None : EFileProblem::FolderGone;
    case EACCES: {
        // The temporary copy is made in the file's folder: a folder the user may not write refuses it.
        const QString folder = QFileInfo(path).absolutePath();
        // AT_EACCESS tests the effective user, whose rights also govern creating files; a plain
        // access check would use the real user. If the folder is writable, the refusal is put down
        // to the file.
        return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) != 0
            ? EFileProblem::FolderNotWritable
            : EFileProblem::PermissionDenied;
    }
    default:
        return EFileProblem::None;
    }
}
