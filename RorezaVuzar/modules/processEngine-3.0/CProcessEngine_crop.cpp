// The crop rectangle: stored for the unrotated image, shown and edited on the image as rotated.
#include "CProcessEngine.h"

#include "CropRotation.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

namespace {

// (left, top, width, height) of a four-number array; false when the value is no such array.
bool rectFromArray(const Zyx::Value& value, QRectF& rect)
{
    const Zyx::ValueArray& a = value.AsValueArray();
    if (!value.IsArray() || a.Count() != 4)
        return false;
    rect = QRectF(a.GetValueAtIndex(0).AsDouble(), a.GetValueAtIndex(1).AsDouble(), a.GetValueAtIndex(2).AsDouble(),
                  a.GetValueAtIndex(3).AsDouble());
    return true;
}

// Crop rectangles are fractions of the image, so this one covers all of it.
const QRectF kWholeImage(0, 0, 1, 1);

} // namespace

// The crop in effect, as displayed. An inactive crop gives an empty rectangle, which callers can
// tell from the whole image returned for an unreadable array.
QRectF CProcessEngine::getCropParameters()
{
    if (!m_currentDictionary.GetValueForKey(Zyx::Keys::kCropActive).AsBool())
        return QRectF(0, 0, 0, 0);
    // An automatic crop is computed by the engine, so its rectangle comes from the last
    // transform's output and not from the dictionary.
    const Zyx::Value array = m_currentDictionary.GetValueForKey(Zyx::Keys::kCropAuto).AsBool()
        ? getLastTransformOutParams().GetValueForKey(Zyx::Keys::kCropRectAuto)
        : m_currentDictionary.GetValueForKey(Zyx::Keys::kCropRect);
    QRectF rect;
    // A missing or short array reads as the whole image.
    if (!rectFromArray(array, rect))
        return kWholeImage;
    return cropRectForDisplay(rect, m_currentImageRotation);
}

// Reads the stored rectangle whether or not the crop is active or automatic, unlike
// getCropParameters.
QRectF CProcessEngine::getCropRect()
{
    QRectF rect;
    if (!rectFromArray(m_currentDictionary.GetValueForKey(Zyx::Keys::kCropRect), rect))
        return kWholeImage;
    return cropRectForDisplay(rect, m_currentImageRotation);
}

// The automatic rectangle of the last transform, even while a manual crop is in use.
QRectF CProcessEngine::getCropRectAuto()
{
    QRectF rect;
    if (!rectFromArray(getLastTransformOutParams().GetValueForKey(Zyx::Keys::kCropRectAuto), rect))
        return kWholeImage;
    return cropRectForDisplay(rect, m_currentImageRotation);
}

QRectF CProcessEngine::getCropRectKept()
{
    QRectF rect;
    // The fallback is already converted for display by getCropRect and must not be rotated a
    // second time.
    if (!rectFromArray(getLastTransformOutParams().GetValueForKey(Zyx::Keys::kCropRectKept), rect))
        return getCropRect();
    return cropRectForDisplay(rect, m_currentImageRotation);
}

// Takes the rectangle as displayed and turns it back to the unrotated image, using the same
// rotation the getters use. Only the rectangle is written: the auto flag stays as it is and no
// processing is queued.
void CProcessEngine::setCropRect(const QRectF& rect)
{
    const QRectF stored = cropRectForStorage(rect, m_currentImageRotation);
    m_currentDictionary.SetValueForKey(
        Zyx::Keys::kCropRect, Zyx::Value(Zyx::ValueArray{stored.x(), stored.y(), stored.width(), stored.height()}));
}

// Leaves the dictionary alone; isPictureChanged and isAnyCorrectionApplyed read the flag to
// disregard the ratio entry.
void CProcessEngine::setIgnoreCropRatio(bool ignore)
{
    m_ignoreCropRatio = ignore;
}

// These four go through getCropRect, so they follow the displayed rotation and give 0, 0, 1 and 1
// when no rectangle is stored.
double CProcessEngine::getCropLeft() { return getCropRect().left(); }
double CProcessEngine::getCropTop() { return getCropRect().top(); }
double CProcessEngine::getCropWidth() { return getCropRect().width(); }
double CProcessEngine::getCropHeight() { return getCropRect().height(); }
