#include "AgentInput.h"

#include <ZyxFramework/CameraBody.h>

#include <algorithm>

namespace Zyx {

AgentInput::~AgentInput()
{
    Object::Release(m_profile);
    Object::Release(image);
    Object::Release(pixelData);
}

Geometry::Pyramid& AgentInput::pyramid()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pyramid) m_pyramid.reset(new Geometry::Pyramid(pixels));
    return *m_pyramid;
}

void AgentInput::setProfile(CalibrationModule* module, const Exif* exif)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object::Retain(module);
    Object::Release(m_profile);
    m_profile = module;
    m_profileExif.reset(exif ? new Exif(*exif) : nullptr);
    ++profileVersion;
}

CalibrationModule* AgentInput::profile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_profile;
}

bool AgentInput::profileDistortion(CalibrationModule::Distortion* distortion, double* normRadius) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_profile) return false;
    const Exif& e = m_profileExif ? *m_profileExif : exif;
    const int longSide = std::max(pixels.cols, pixels.rows), shortSide = std::min(pixels.cols, pixels.rows);
    double crop = 0;
    CameraBody::GetCropFactor(e, longSide, shortSide, &crop);
    *normRadius = m_profile->NormalizationRadius(pixels.cols, pixels.rows, crop);
    return m_profile->GetDistortionForFocalLength(e.GetValue(Exif::kMetaDataFocalLengthKey).AsDouble(), distortion);
}

} // namespace Zyx
