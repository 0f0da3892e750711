/*
 * Saves an image through a Zyx::ImageWriter in three steps: begin opens it with the options of the
 * format, write passes on one band of rows, and finish adds the metadata and colour profile. The
 * calls must come in that order, with write repeated until the rows are complete. The steps share
 * one status object, and a writer step that fails goes through failed(), which turns that status
 * into the problem the caller can ask for.
 */
#include "CorrectedImageFile.h"

#include "utilsDll/logger.h"

#include <ZyxFramework/ColorSpace.h>
#include <ZyxFramework/Exif.h>

#include <QFile>
#include <QtGlobal>

namespace {

const char* const kApplicationName = "Zyx Orthix 2";

} // namespace

CCorrectedImageFile::CCorrectedImageFile(const Zyx::Image* source, const QString& path, Zyx::FileFormat format,
                                         int jpegQuality, bool tiffCompression, bool resetOrientation)
    : m_source(source)
    , m_path(path)
    , m_format(format == -1 ? Zyx::GetFileFormatFromPath(QFile::encodeName(path).toStdString()) : format)
    , m_jpegQuality(jpegQuality)
    , m_tiffCompression(tiffCompression)
    , m_resetOrientation(resetOrientation)
{
}

bool CCorrectedImageFile::begin(unsigned width, unsigned height, unsigned bitsPerSample)
{
    if (!m_source)
        return false;
    Zyx::Dictionary options;
    if (m_format == Zyx::kFileFormatJPEG) {
        options.SetValueForKey(Zyx::kImageSaveOptionJPEGQuality, Zyx::Value(m_jpegQuality));
    } else {
        ZYX_ASSERT_X(m_format == Zyx::kFileFormatTIFF);
        options.SetValueForKey(Zyx::kImageSaveOptionTIFFCompression, Zyx::Value(m_tiffCompression));
    }
    // failed() returns false in every case, so the expression is true on success and otherwise
    // records the problem and yields false.
    return m_writer.Begin(QFile::encodeName(m_path).toStdString(), m_format, width, height, bitsPerSample, options, &m_status)
        || failed();
}

bool CCorrectedImageFile::write(const Zyx::PixelData& band)
{
    return m_writer.WriteRows(band.Buffer(0), band.GetHeight(), band.GetRowBytes(), &m_status) || failed();
}

Zyx::Exif* CCorrectedImageFile::metadataToWrite(const Zyx::Image* source, bool resetOrientation)
{
    if (!source || !source->GetExif())
        return nullptr;
    // A copy is changed, so the source image keeps its own software and orientation values.
    Zyx::Exif* exif = new Zyx::Exif(*source->GetExif());
    exif->SetValue(Zyx::Exif::kMetaDataSoftwareKey, Zyx::Value(kApplicationName));
    // The engine turned the pixels by the source's orientation already.
    if (resetOrientation)
        exif->SetValue(Zyx::Exif::kMetaDataOrientationKey, Zyx::Value(0));
    return exif;
}

bool CCorrectedImageFile::finish()
{
    Zyx::Exif* exif = metadataToWrite(m_source, m_resetOrientation);
    if (!exif)
        return false;
    // The source and its EXIF data exist here: metadataToWrite returns null without either, and
    // that case has already returned.
    Zyx::ColorSpace* profile = m_source->GetExif()->GetICCProfileCopy();
    bool ok = false;
#ifdef ZYX_TEST_HOOKS
    if (qEnvironmentVariableIsSet("ZOX2_TEST_FAIL_METADATA")) {
        // Tests: the metadata refused as exiv2 refuses what it cannot write. The writer is left unfinished,
        // so its temporary copy goes and the user's file stays as it was.
        m_status.Set(Zyx::kImageStatusMetadataError, "The metadata could not be written: refused for the test");
    } else
#endif
    {
        ok = m_writer.Finish(*exif, profile, &m_status);
    }
    // The profile and the EXIF copy belong to this method and are released whether or not the
    // writer succeeded.
    Zyx::Object::Release(profile);
    exif->Release();
    return ok || failed();
}

bool CCorrectedImageFile::failed()
{
    ZYX_LOG('D', QStringLiteral("Saving failed: ") + QString::fromStdString(m_status.GetMessage()));
    // Must run while m_status still holds the failed call's result, since the problem is derived
    // from it.
    m_problem = saveProblem(m_path, m_status);
    m_unsaid = m_writer.GetUnsaidMetadata();
    return false;
}
