/*
 * Keeps the state that all targets of an agent share and releases the retained objects at the end.
 * The pyramid is built once on demand, while the profile can change at any time. One mutex covers
 * both.
 */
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

// The lock is held for the whole build, so concurrent first callers wait and get the same pyramid.
Geometry::Pyramid& AgentInput::pyramid()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pyramid) {
        m_pyramid.reset(new Geometry::Pyramid(pixels));
        unsigned level = 0, width = 0, height = 0;
        size_t rowBytes = 0;
        const void* plane = nullptr;
        // Over the retained image's memory; the pyramid takes it only where it is that level's.
        if (image && pixels.channels() == 3 && image->GetReducedPixels(&level, &width, &height, &rowBytes, &plane))
            m_pyramid->seed(int(level), cv::Mat(int(height), int(width), pixels.type(), const_cast<void*>(plane), rowBytes));
    }
    return *m_pyramid;
}

void AgentInput::setProfile(CalibrationModule* module, const Exif* exif)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Retained before the old one is released: setting the same module again could otherwise drop
    // its last reference.
    Object::Retain(module);
    Object::Release(m_profile);
    m_profile = module;
    m_profileExif.reset(exif ? new Exif(*exif) : nullptr);
    // Bumped last, when module and EXIF data are both in place.
    ++profileVersion;
}

CalibrationModule* AgentInput::profile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_profile;
}

// Without a profile both outputs stay untouched.
bool AgentInput::profileDistortion(CalibrationModule::Distortion* distortion, double* normRadius) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_profile) return false;
    const Exif& e = m_profileExif ? *m_profileExif : exif;
    const int longSide = std::max(pixels.cols, pixels.rows), shortSide = std::min(pixels.cols, pixels.rows);
    // A crop factor of 0 counts as unknown in NormalizationRadius.
    double crop = 0;
    CameraBody::GetCropFactor(e, longSide, shortSide, &crop);
    *normRadius = m_profile->NormalizationRadius(pixels.cols, pixels.rows, crop);
    return m_profile->GetDistortionForFocalLength(e.GetValue(Exif::kMetaDataFocalLengthKey).AsDouble(), distortion);
}

} // namespace Zyx
