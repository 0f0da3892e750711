// The main window and the metadata the open left out of a picture (its reading cost past the ceiling,
// the installation lacks the program that checks it, a colour profile read as sRGB): told when the
// picture opens, asked about before a save writes the picture without it. A picture's transparency,
// which the program does not keep, is told at the open with them.

#include "mainWindow.h"

#include "IProcessEngine.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

// An entry as the user reads it: by the metadata's own name, or in the program's words where it has none.
QString entryName(const std::string& name)
{
    if (name == Zyx::kLeftOutCommentsName)
        return QCoreApplication::translate("CMainWindow", "the comments");
    if (name == Zyx::kLeftOutColorProfileName)
        return QCoreApplication::translate("CMainWindow", "the color profile");
    return QString::fromStdString(name);
}

// The properties a save leaves out, as the question names them: the first few, then how many more.
QString namedProperties(const std::vector<std::string>& properties)
{
    constexpr int kNamed = 4;
    QStringList named;
    for (size_t i = 0; i < properties.size() && named.size() < kNamed; ++i)
        named << entryName(properties[i]);
    const int more = int(properties.size()) - named.size();
    if (more <= 0)
        return named.join(QStringLiteral(", "));
    return QCoreApplication::translate("CMainWindow", "%1 and %n more", nullptr, more).arg(named.join(QStringLiteral(", ")));
}

// What the user reads for each reason the open leaves metadata out: one sentence in the words a
// photographer uses. The framework's detail of it (sizes, limits, programs) goes to the log. A new
// reason gets its sentence here; the compiler warns of a reason left without one.
QString reasonSentence(const Zyx::LeftOutNote& note)
{
    switch (note.reason) {
    case Zyx::LeftOutReason::ColorProfileBeyondBounds:
        return QCoreApplication::translate("CMainWindow", "The color profile embedded in this picture is too large or too "
                                                          "complex to be used safely, so the picture is shown as sRGB.");
    case Zyx::LeftOutReason::ColorProfileUnusable:
        return QCoreApplication::translate("CMainWindow", "The color profile embedded in this picture is damaged or is "
                                                          "not made for RGB pictures, so the picture is shown as sRGB.");
    case Zyx::LeftOutReason::MetadataBeyondCeiling:
        return QCoreApplication::translate("CMainWindow",
                                           "The camera data in this picture is too large or too complex to be read safely.");
    case Zyx::LeftOutReason::MetadataUnreadable:
        return QCoreApplication::translate("CMainWindow", "The camera data in this picture is damaged or cannot be read.");
    case Zyx::LeftOutReason::MetadataNotChecked:
        return QCoreApplication::translate("CMainWindow", "The camera data in this picture could not be checked for "
                                                          "safety, so it was not read.");
    case Zyx::LeftOutReason::CheckerMissing:
        return QCoreApplication::translate("CMainWindow", "The installation of the program is incomplete: the part that "
                                                          "checks camera data before it is read is missing. Installing "
                                                          "the program again mends this.");
    case Zyx::LeftOutReason::SideFileLeftOut:
        return QCoreApplication::translate("CMainWindow", "The XMP sidecar file beside this picture is too large, too "
                                                          "complex or damaged to be read safely, so it was left out. The "
                                                          "camera data inside the picture is kept.");
    case Zyx::LeftOutReason::SideFileNotChecked:
        return QCoreApplication::translate("CMainWindow", "The XMP sidecar file beside this picture could not be checked "
                                                          "for safety, so it was not read. The camera data inside the "
                                                          "picture is kept.");
    case Zyx::LeftOutReason::SideFileUnwritable:
        return QCoreApplication::translate("CMainWindow", "The XMP sidecar file beside this picture cannot be written "
                                                          "together with the XMP data inside the picture, so it was "
                                                          "left out. The camera data inside the picture is kept.");
    case Zyx::LeftOutReason::ExtendedXmpLeftOut:
        return QCoreApplication::translate("CMainWindow", "The extended XMP data of this picture is not read, so a "
                                                          "save holds only its main XMP data.");
    case Zyx::LeftOutReason::XmpBeyondJpegSegment:
        if (!note.properties.empty())
            return QCoreApplication::translate("CMainWindow", "The XMP data of this picture is larger than a JPEG file "
                                                              "holds, so a JPEG save leaves out these properties: %1. A "
                                                              "TIFF save keeps all of it.")
                .arg(namedProperties(note.properties));
        return QCoreApplication::translate("CMainWindow", "The XMP data of this picture is larger than a JPEG file "
                                                          "holds, so a JPEG save leaves its largest parts out. A TIFF "
                                                          "save keeps all of it.");
    case Zyx::LeftOutReason::CommentsBeyondBound:
        return QCoreApplication::translate("CMainWindow", "The comments in this picture are too long to be read safely, "
                                                          "so those past the first 64 KB are left out.");
    case Zyx::LeftOutReason::ExifBeyondJpegSegment:
        return QCoreApplication::translate("CMainWindow", "The camera data of this picture is larger than a JPEG file "
                                                          "holds, so a JPEG save leaves out these entries: %1. A TIFF "
                                                          "save keeps all of it.")
            .arg(namedProperties(note.properties));
    case Zyx::LeftOutReason::ExifXmpLeftOut:
        return QCoreApplication::translate("CMainWindow", "The XMP data stored inside the camera data of this picture "
                                                          "is not kept, so a save holds only its own XMP data.");
    case Zyx::LeftOutReason::WrittenOtherwise:
        return QCoreApplication::translate("CMainWindow", "A save would not write these parts of this picture’s "
                                                          "metadata as the picture holds them: %1.")
            .arg(namedProperties(note.properties));
    case Zyx::LeftOutReason::TransparencyDropped:
        // No metadata: told on its own (see transparencyTold), never under a metadata headline.
        return QString();
    }
    return QString();
}

// The reasons' sentences, each once, one a line below the window's headline.
QString withReasons(const QString& headline, const std::vector<Zyx::LeftOutNote>& notes)
{
    QStringList sentences;
    for (const Zyx::LeftOutNote& note : notes)
        sentences << reasonSentence(note);
    sentences.removeDuplicates();
    sentences.removeAll(QString());
    return headline + QStringLiteral("\n\n") + sentences.join(QLatin1Char('\n'));
}

// The framework's own notes, for the log.
QString details(const std::vector<Zyx::LeftOutNote>& notes)
{
    QStringList lines;
    for (const Zyx::LeftOutNote& note : notes)
        lines << QString::fromStdString(note.detail);
    return lines.join(QLatin1Char(' '));
}

// The notes of metadata left out, without the one of the picture's transparency.
std::vector<Zyx::LeftOutNote> metadataNotes(std::vector<Zyx::LeftOutNote> notes)
{
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [](const Zyx::LeftOutNote& note) {
                                   return note.reason == Zyx::LeftOutReason::TransparencyDropped;
                               }),
                notes.end());
    return notes;
}

// The open's words on transparency the picture loses, or nothing: told with the open, before any save
// writes the picture without it.
QString transparencyTold(const std::vector<Zyx::LeftOutNote>& notes)
{
    for (const Zyx::LeftOutNote& note : notes)
        if (note.reason == Zyx::LeftOutReason::TransparencyDropped)
            return QCoreApplication::translate("CMainWindow", "Parts of this picture are transparent, and "
                                                              "transparency is not kept: what they hide is shown, "
                                                              "and a save will have no transparency.");
    return QString();
}

Zyx::FileFormat saveFormat(bool jpeg)
{
    return jpeg ? Zyx::kFileFormatJPEG : Zyx::kFileFormatTIFF;
}

bool isSameFile(const QString& one, const QString& other)
{
    return !one.isEmpty() && !other.isEmpty()
        && QFileInfo(one).absoluteFilePath() == QFileInfo(other).absoluteFilePath();
}

} // namespace

void CMainWindow::tellLeftOutMetadata()
{
    IProcessEngine* processEngine = engine();
    const std::vector<Zyx::LeftOutNote> notes =
        processEngine ? processEngine->leftOutMetadataNotes() : std::vector<Zyx::LeftOutNote>();
    if (notes.empty())
        return;
    // Told before the window shows (a start with the file), the message would stand alone on the screen.
    if (!isVisible()) {
        m_leftOutMetadataUntold = m_pictureNumber;
        return;
    }
    m_leftOutMetadataUntold = -1;
    ZYX_LOG('W', QStringLiteral("Left out of the picture at its open: ") + details(notes));
    const std::vector<Zyx::LeftOutNote> metadata = metadataNotes(notes);
    QStringList told;
    if (!metadata.empty()) {
        const QString headline =
            processEngine->isMetadataLeftOut()
                ? tr("The camera data and color profile of this picture were left out when it was opened. A save "
                     "will not hold them.")
                : tr("Part of this picture’s metadata was left out when it was opened. A save will not hold it.");
        told << withReasons(headline, metadata);
    }
    const QString transparency = transparencyTold(notes);
    if (!transparency.isEmpty())
        told << transparency;
    ZYX_zox2::CMessageBox::warning(this, g_appTitle, told.join(QStringLiteral("\n\n")));
}

void CMainWindow::tellLeftOutMetadataOnceShown()
{
    if (m_leftOutMetadataUntold < 0 || m_leftOutMetadataUntold != m_pictureNumber)
        return;
    const int picture = m_leftOutMetadataUntold;
    m_leftOutMetadataUntold = -1;
    // Once the show has been handled, so that the message comes over the window on the screen; through the
    // flow gate, as the window's other messages of a picture, and only while that picture is shown.
    QTimer::singleShot(0, this, [this, picture] {
        if (picture == m_pictureNumber)
            runForThisPicture(&CMainWindow::tellLeftOutMetadata);
    });
}

bool CMainWindow::confirmSaveWithoutLeftOutMetadata(const QString& path, bool jpeg)
{
    IProcessEngine* processEngine = engine();
    // The transparency a save drops was told at the open; the save asks about metadata alone.
    const std::vector<Zyx::LeftOutNote> notes = metadataNotes(
        processEngine ? processEngine->leftOutMetadataNotes(saveFormat(jpeg)) : std::vector<Zyx::LeftOutNote>());
    if (notes.empty())
        return true;
    QString text = processEngine->isMetadataLeftOut()
                       ? tr("The camera data and color profile of the original will not be in the saved file.")
                       : tr("Part of the original’s metadata will not be in the saved file.");
    text = withReasons(text, notes);
    // Written over the original, the metadata is gone for good.
    if (isSameFile(path, sourceFilePath()))
        text += QStringLiteral("\n\n") + tr("The saved file replaces the original: what was left out will be lost.");
    text += QStringLiteral("\n\n") + tr("Do you want to save the picture all the same?");
    ZYX_LOG('D', QStringLiteral("Asked before the save: ") + details(notes));
    if (ZYX_zox2::CMessageBox::yesNoMessage(this, g_appTitle, text, QMessageBox::No) == QMessageBox::Yes)
        return true;
    ZYX_LOG('D', QStringLiteral("Not saved: the user keeps the metadata the save would not hold"));
    return false;
}

QString CMainWindow::unsaidMetadataOfFailedSave() const
{
    const IProcessEngine* processEngine = engine();
    const std::vector<std::string> unsaid =
        processEngine ? processEngine->lastSaveUnsaidMetadata() : std::vector<std::string>();
    if (unsaid.empty())
        return QString();
    return tr("These parts of its metadata would not have been saved as the picture holds them: %1.")
        .arg(namedProperties(unsaid));
}

void CMainWindow::logSaveWithoutLeftOutMetadata(bool jpeg)
{
    IProcessEngine* processEngine = engine();
    const std::vector<Zyx::LeftOutNote> notes =
        processEngine ? processEngine->leftOutMetadataNotes(saveFormat(jpeg)) : std::vector<Zyx::LeftOutNote>();
    if (!notes.empty())
        ZYX_LOG('W', QStringLiteral("Saved without what the open left out: ") + details(notes));
}
