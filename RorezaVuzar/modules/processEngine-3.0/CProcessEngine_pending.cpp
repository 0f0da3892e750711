// Operations whose work is not built yet: each answers a neutral value. When one is built it moves out of
// this file into the topic file it belongs to (state, snapshots, crop, saving, image information, ...).
#include "CProcessEngine.h"

bool IProcessEngine::isFileSupported(const QString&)
{
    return false;
}

// ---- State capture ----
QByteArray CProcessEngine::serialize()
{
    return QByteArray();
}
void CProcessEngine::deserialize(const QByteArray&, bool, const QString&) {}
bool CProcessEngine::isEqual(const QByteArray& first, const QByteArray& second)
{
    return first == second;
}

// ---- Change detection and reset ----
bool CProcessEngine::isPictureChanged() const
{
    return false;
}
void CProcessEngine::setCropFromValueArray(const Zyx::ValueArray&) {}
PixelDataPtr CProcessEngine::processThumbnailImage(const Zyx::Dictionary&, const PixelDataPtr&)
{
    return PixelDataPtr();
}
void CProcessEngine::clearAllParams() {}
void CProcessEngine::clearResultParams(bool) {}
bool CProcessEngine::isAnyCorrectionApplyed(bool) const
{
    return false;
}

// ---- Point mapping ----
QVector<QPointF> CProcessEngine::mapPoints(QVector<QPointF> points, int)
{
    return points;
}
QVector<QPointF> CProcessEngine::mapPointsExcluding(QVector<QPointF> points, int, const CorrectionTypesMask&)
{
    return points;
}
QVector<QPointF> CProcessEngine::mapPointsOnly(QVector<QPointF> points, int, const CorrectionTypesMask&)
{
    return points;
}
QPointF CProcessEngine::mapPoint(QPointF point, int)
{
    return point;
}
QPointF CProcessEngine::mapPointExcluding(QPointF point, int, const CorrectionTypesMask&)
{
    return point;
}
QPointF CProcessEngine::mapPointOnly(QPointF point, int, const CorrectionTypesMask&)
{
    return point;
}

// ---- Crop ----
QRectF CProcessEngine::getCropParameters()
{
    return QRectF();
}
QRectF CProcessEngine::getCropRect()
{
    return QRectF();
}
QRectF CProcessEngine::getCropRectAuto()
{
    return QRectF();
}
void CProcessEngine::setCropRect(const QRectF&) {}
void CProcessEngine::setIgnoreCropRatio(bool ignore)
{
    m_ignoreCropRatio = ignore;
}
double CProcessEngine::getCropLeft()
{
    return 0.0;
}
double CProcessEngine::getCropTop()
{
    return 0.0;
}
double CProcessEngine::getCropWidth()
{
    return 0.0;
}
double CProcessEngine::getCropHeight()
{
    return 0.0;
}

// ---- Snapshots ----
void CProcessEngine::createSnaphot(QString) {}
void CProcessEngine::deleteSnapshot(QString) {}
void CProcessEngine::renameSnapshot(QString, QString) {}
void CProcessEngine::updateSnapshot(QString, bool) {}
void CProcessEngine::reprocessSnapshot(QString, bool) {}
void CProcessEngine::recallSnapshot(QString) {}
void CProcessEngine::createImageForSnapshot(const QString&) {}

// ---- Saving and output ----
void CProcessEngine::saveOpenedFile(const QString&, int, bool, bool, const Zyx::FileFormat) {}
bool CProcessEngine::saveOpenedFileSync(const QString&, int, bool, bool, const Zyx::FileFormat)
{
    return false;
}
PixelDataPtr CProcessEngine::processOpenedImageForPS()
{
    return PixelDataPtr();
}
void CProcessEngine::setCurrentDictionaryAsSaveDictionary() {}
void CProcessEngine::processResultImageForPrinting(qreal, qreal, const QString&, int) {}

// ---- Histogram and processed sizes ----
Zyx::Dictionary CProcessEngine::getHistogramData(bool)
{
    return Zyx::Dictionary();
}
QSize CProcessEngine::getSizeOfProcessedInitialImage()
{
    return QSize(-1, -1);
}
QSize CProcessEngine::getSizeOfProcessedResultImage()
{
    return QSize(-1, -1);
}

// ---- Image information ----
QPointF CProcessEngine::constrainPointToImage(const QPointF& point)
{
    return point;
}
QString CProcessEngine::getExifFileName()
{
    return m_openedImage ? m_openedImage->exifFileName() : QString();
}
void CProcessEngine::removeCalibrationProfile() {}
bool CProcessEngine::isWideFieldOfView()
{
    return false;
}
bool CProcessEngine::isFieldOfViewWellEstimated()
{
    return false;
}
QString CProcessEngine::inputFormat()
{
    return m_openedImage ? m_openedImage->inputFormatName : QString();
}
QString CProcessEngine::inputMegapixels()
{
    return QString();
}
QString CProcessEngine::bodyMaker()
{
    return QString();
}
QString CProcessEngine::bodyModel()
{
    return QString();
}
QString CProcessEngine::lens()
{
    return QString();
}
