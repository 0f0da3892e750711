// Small queries on the opened image, and keeping dragged points over the picture.
#include "CProcessEngine.h"

#include "CEutilsImageTexts.h"
#include "CPETaskManager.h"
#include "CorrectedImageFile.h"
#include "ConstrainPoint.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxFramework/CameraBody.h>


QPointF CProcessEngine::constrainPointToImage(const QPointF& point)
{
    const QPointF source = mapPoint(point, PointMappingMode::ResultToInput);
    const QSizeF size(getOriginalImageSize());
    if (QRectF(QPointF(0, 0), size).contains(source))
        return point;
    return mapPoint(constrainPointToRect(source, size), PointMappingMode::InputToResult);
}

QString CProcessEngine::getExifFileName()
{
    return m_openedImage ? m_openedImage->exifFileName() : QString();
}

bool CProcessEngine::isFieldOfViewWellEstimated()
{
    return m_openedImage && Zyx::CameraBody::IsFieldOfViewWellEstimated(*m_openedImage->exif());
}

bool CProcessEngine::isWideFieldOfView()
{
    if (!m_openedImage)
        return false;
    const int width = int(m_openedImage->width());
    const int height = int(m_openedImage->height());
    float fieldOfView = 0;
    const Zyx::CalibrationModule* module = m_agent ? m_agent->GetProfile() : nullptr;
    if (!Zyx::CameraBody::GetFieldOfView(*m_openedImage->exif(), qMax(width, height), qMin(width, height), module,
                                         &fieldOfView))
        return false;
    return fieldOfView > 50.0f;
}

void CProcessEngine::removeCalibrationProfile()
{
    if (!m_agent || !m_agent->GetProfile())
        return;
    m_agent->SetProfile(nullptr);
    queueLoResTask(false);
    processChange();
}

QString CProcessEngine::inputFormat()
{
    // Callers ask only while an image is open; without one the answer is empty rather than a crash.
    return m_openedImage ? m_openedImage->inputFormatName : QString();
}

QString CProcessEngine::inputMegapixels()
{
    return m_openedImage ? megapixelsString(int(m_openedImage->width()), int(m_openedImage->height())) : QString();
}

QString CProcessEngine::bodyMaker()
{
    return bodyMakerFromExif(m_openedImage ? m_openedImage->getImage() : nullptr);
}

QString CProcessEngine::bodyModel()
{
    return bodyModelFromExif(m_openedImage ? m_openedImage->getImage() : nullptr);
}

QString CProcessEngine::lens()
{
    return lensFromExif(m_openedImage ? m_openedImage->getImage() : nullptr);
}

// The image's own metadata, the one a save writes (not the camera file's a photo library's copy may
// take for its calibration).
std::vector<Zyx::LeftOutNote> CProcessEngine::leftOutMetadataNotes(Zyx::FileFormat saveFormat)
{
    const Zyx::Image* image = m_openedImage ? m_openedImage->getImage() : nullptr;
    if (!image || !image->GetExif())
        return std::vector<Zyx::LeftOutNote>();
    if (saveFormat == Zyx::kFileFormatUnknown)
        return image->GetExif()->GetLeftOutNotes();
    // Asked of the metadata the save writes, for the pixel size it writes (a packet that fits with it is
    // no loss); without one, for the longest there is.
    Zyx::Exif* written = CCorrectedImageFile::metadataToWrite(image, true);
    const QSize size = getSizeOfProcessedResultImage();
    const std::vector<Zyx::LeftOutNote> notes =
        size.width() <= 0 || size.height() <= 0
            ? written->GetSaveLeftOutNotes(saveFormat)
            : written->GetSaveLeftOutNotes(saveFormat, unsigned(size.width()), unsigned(size.height()));
    written->Release();
    return notes;
}

bool CProcessEngine::isMetadataLeftOut()
{
    const Zyx::Image* image = m_openedImage ? m_openedImage->getImage() : nullptr;
    return image && image->GetExif() && image->GetExif()->IsMetadataLeftOut();
}
