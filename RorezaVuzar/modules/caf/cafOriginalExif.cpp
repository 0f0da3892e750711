/*
 * Finds the camera's own file beside an edited or exported picture and puts its EXIF data in force
 * in the open image. Names derived from the picture's name are narrowed to existing files with the
 * same capture time, and the automatic way goes on only when exactly one is left. The manager's
 * members at the end take the other way: they ask the user for the file until its data are a
 * camera's and a module is available. Both ways meet in the image's external EXIF data, which
 * discardExternalExif takes back.
 */
#include "cafOriginalExif.h"

#include "baseDialogs/messageBox.h"
#include "cafModulesManagerData.h"
#include "HandBack.h"

#include "utilsDll/COperationCompletionWaiter.h"

#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"

#include <ZyxFramework/CameraBody.h>
#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

using ImageHolder = std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser>;

// The load status is dropped here, so a null holder is the only sign of failure and callers must
// test for it.
ImageHolder loadInfo(const QString& path)
{
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    Zyx::ImageStatus status;
    return ImageHolder(Zyx::LoadInfoImage(QFile::encodeName(path).toStdString(), Zyx::kFileFormatUnknown, options, &status));
}

// The time is compared as plain text; an empty one switches the comparison off in
// originalFilesTakenAt.
QString captureTime(const Zyx::Exif& exif)
{
    return QString::fromStdString(exif.GetValue(Zyx::Exif::kMetaDataDateTimeOriginalKey).AsString());
}

QString captureTime(const Zyx::Image& image)
{
    return captureTime(*image.GetExif());
}

// Camera cards name their files in capitals, copies often in small letters: on a file system that tells
// them apart, the candidate is found in either.
QString existingFileIgnoringCase(const QString& candidate)
{
    // The exact spelling wins without a folder scan. Otherwise IMG_0042.CR2 also finds
    // img_0042.cr2, and the name returned is the one on disk.
    if (QFileInfo(candidate).isFile())
        return candidate;
    const QFileInfo info(candidate);
    const QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return QString();
}

} // namespace

bool isProcessedByZyxSoftware(const ZyxImagePtr& image)
{
    return image && isProcessedByZyxSoftware(*image->exif());
}

bool isProcessedByZyxSoftware(const Zyx::Exif& exif)
{
    const std::string software = exif.GetValue(Zyx::Exif::kMetaDataSoftwareKey).AsString();
    return QString::fromStdString(software).contains(QLatin1String("zyx"), Qt::CaseInsensitive);
}

bool needsOriginalExif(const Zyx::Exif& exif)
{
    // Exactly the opposite of the test hasOriginalExif makes for the open image; keep the two in
    // step.
    return !Zyx::CameraBody::IsOriginalFromCamera(exif) || isProcessedByZyxSoftware(exif);
}

QStringList originalFileCandidates(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.contains(QLatin1Char('.')) || !name.contains(QLatin1Char('-')))
        return QStringList();
    const QString base = name.left(name.lastIndexOf(QLatin1Char('.')));
    const int dash = base.lastIndexOf(QLatin1Char('-'));
    // Only the last dash is cut: IMG-0042-Edit.tif gives IMG-0042. The dash may also sit after the
    // last dot, as in IMG_0042.tif-old; the base then has none and is used whole.
    const QString stem = dash < 0 ? base : base.left(dash);
    static const char* const extensions[] = {".DNG", ".CR2", ".NEF", ".TIFF", ".CRW", ".MRW", ".ARW", ".RAF",
                                             ".PEF", ".ORF", ".RW2", ".NRW", ".SRW", ".JPG", ".RWL"};
    QStringList candidates;
    for (const char* extension : extensions)
        candidates.append(info.path() + QLatin1Char('/') + stem + QLatin1String(extension));
    return candidates;
}

namespace {

QStringList originalFilesTakenAt(const QStringList& candidates, const QString& taken)
{
    QStringList found;
    for (const QString& candidate : candidates) {
        const QString file = existingFileIgnoringCase(candidate);
        // A file listed twice would look like two originals to readOriginalExif, which accepts
        // just one.
        if (file.isEmpty() || found.contains(file))
            continue;
        const ImageHolder image = loadInfo(file);
        if (image && (taken.isEmpty() || captureTime(*image) == taken))
            found.append(file);
    }
    return found;
}

} // namespace

QStringList findOriginalFiles(const QString& path)
{
    // Deriving the names reads no file, so a picture whose name has no dash costs no load.
    const QStringList candidates = originalFileCandidates(path);
    if (candidates.isEmpty())
        return QStringList();
    const ImageHolder opened = loadInfo(path);
    if (!opened)
        return QStringList();
    return originalFilesTakenAt(candidates, captureTime(*opened));
}

OriginalExif readOriginalExif(const QString& path, const Zyx::Exif& opened)
{
    const QStringList candidates = originalFileCandidates(path);
    if (candidates.isEmpty())
        return OriginalExif();
    const QStringList found = originalFilesTakenAt(candidates, captureTime(opened));
    // Several matches are refused like none: with IMG_0042.CR2 and IMG_0042.JPG both taken at the
    // picture's time, neither is chosen.
    if (found.size() != 1)
        return OriginalExif();
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    Zyx::ImageStatus status;
    // The releaser stays with the pointer when it is later converted to one to const, so the last
    // owner still frees the object through it.
    std::shared_ptr<Zyx::Exif> exif(new Zyx::Exif, Zyx::ObjectReleaser());
    // The order matters: the two checks look at the data only once the load has succeeded.
    if (!exif->Load(QFile::encodeName(found.first()).toStdString(), Zyx::kFileFormatUnknown, options, &status)
        || !Zyx::CameraBody::IsOriginalFromCamera(*exif) || isProcessedByZyxSoftware(*exif))
        return OriginalExif();
    return OriginalExif{found.first(), std::move(exif)};
}

bool useOriginalExif(const ZyxImagePtr& image, const OriginalExif& original)
{
    if (!image || !original.exif)
        return false;
    image->setExternalExif(*original.exif, original.path);
    ZYX_LOG('D', QStringLiteral("EXIF data taken from the camera file ") + original.path);
    return true;
}

bool loadExifOffGuiThread(const ZyxImagePtr& image, const QString& path, QString* reason)
{
    ZYX_TRACE();
    // This refusal leaves reason untouched; it is written only when a read was tried and failed.
    if (!image || !image->getImage() || path.isEmpty())
        return false;
    struct Read {
        std::shared_ptr<const Zyx::Exif> exif; // null when the file gave none
        QString reason;
    };
    // A pool of its own: a read that waits for its metadata check holds no other work. Kept to the end of
    // the process, whose end does not wait for a read that hangs.
    static QThreadPool* const pool = [] {
        // With one thread, a second read queues behind one that is still running.
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    QFutureWatcher<Read> reading;
    QEventLoop loop;
    bool readEnded = false;
    // Connected before the future is set, so that the end cannot be missed. Quitting a loop that
    // is not running has no effect, hence the flag beside it.
    QObject::connect(&reading, &QFutureWatcherBase::finished, &loop, [&loop, &readEnded] {
        readEnded = true;
        loop.quit();
    });
    // The task captures the path alone, by value; the image is changed only after the wait, on the
    // calling thread.
    reading.setFuture(runOffGuiThread<Read>(pool, [path] {
        Zyx::Dictionary options;
        options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
        options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
        options.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
        Zyx::ImageStatus status;
        Read read;
        std::shared_ptr<Zyx::Exif> exif(new Zyx::Exif, Zyx::ObjectReleaser());
        if (exif->Load(QFile::encodeName(path).toStdString(), Zyx::kFileFormatUnknown, options, &status))
            read.exif = std::move(exif);
        else
            read.reason = QString::fromStdString(status.GetMessage());
        return read;
    }));
    {
        // The inner block ends this scope as soon as the wait is over, before the result is
        // handled.
        const ZYX_zox2::CCompletionWaitScope waiting;
        ZYX_zox2::waitForWork(loop, [&readEnded] { return readEnded; });
    }
    const Read read = takeResult(reading.future());
    if (!read.exif) {
        ZYX_LOG('W', QStringLiteral("The EXIF data of %1 cannot be read: %2").arg(path, read.reason));
        if (reason)
            *reason = read.reason;
        return false;
    }
    image->setExternalExif(*read.exif, path);
    return true;
}

bool loadExifFromOriginalFile(const ZyxImagePtr& image, const QString& path)
{
    ZYX_TRACE();
    if (!image)
        return false;
    // The capture time comes from the file at path, not from the image, whose data in force may
    // already be another file's.
    const ImageHolder opened = loadInfo(path);
    return opened && useOriginalExif(image, readOriginalExif(path, *opened->GetExif()));
}

bool CAFModulesManager::hasOriginalExif() const
{
    const ZyxImagePtr image = openedImage();
    if (!image) {
        // Callers must have an image open; without one the answer is false after the assertion.
        ZYX_ASSERT_X(false);
        return false;
    }
    return Zyx::CameraBody::IsOriginalFromCamera(*image->exif()) && !isProcessedByZyxSoftware(image);
}

bool CAFModulesManager::requestOriginalImageExif()
{
    ZYX_TRACE();
    bool ok = hasOriginalExif();
    // Each round ends in one of three ways: the user cancels (false), the file serves (true), or
    // it is refused with a message and the dialog comes again.
    while (!ok) {
        QWidget* parent = dialogParent();
        if (runOriginalFileDialog(parent) != QDialog::Accepted)
            break;
        // The file's EXIF data was read: say what it lacks, while its names are still in force.
        QString refusal;
        if (hasOriginalExif()) {
            // A matching module is not enough: ok can stay false after the update, because
            // availability also depends on the engine's support.
            if (!matchingModules().isEmpty()) {
                updateModuleAvailability();
                ok = isCalibrationModuleAvailable();
            }
            if (ok)
                break;
            refusal = noModuleMessage();
        } else {
            refusal = notOriginalFileMessage();
        }
        // The refused file's data go before the next round, so that cancelling there does not
        // leave them behind.
        discardExternalExif();
        ZYX_zox2::CMessageBox::warning(parent, QObject::tr("Warning"), ZYX_zox2::plainMessageText(refusal),
                                       QMessageBox::Ok);
    }
    return ok;
}

void CAFModulesManager::discardExternalExif()
{
    if (cafApplicationMode() == IApplicationInterface::ePhotoshopMode)
        return;
    const ZyxImagePtr image = openedImage();
    // Reopening drops the loaded module, so it is done only when something was cleared. The local
    // pointer holds the image while reopenImage makes the manager forget its own.
    if (image && image->clearExternalExif())
        reopenImage(image);
}
