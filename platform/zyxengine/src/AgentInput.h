#pragma once
// What an agent shares with its targets: the input pixels, their pyramid, EXIF data and profile.
#include "geometry/Pyramid.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>
#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/PixelData.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace Zyx {

struct AgentInput {
    AgentInput() = default;
    AgentInput(const AgentInput&) = delete;
    AgentInput& operator=(const AgentInput&) = delete;
    ~AgentInput();

    cv::Mat pixels;                  // over the retained image's or buffer's memory
    Image* image = nullptr;          // retained
    PixelData* pixelData = nullptr;  // retained
    Exif exif;

    // Made on first use, with the level of the image's reduction for the preview when its load made one
    // (waiting for the rest of it when it is still being made).
    Geometry::Pyramid& pyramid();

    // The calibration profile and the EXIF data choosing its focal length; every change bumps
    // profileVersion so that targets prepare their corrections again.
    void setProfile(CalibrationModule* module, const Exif* exif);
    CalibrationModule* profile() const;
    // The profile's calibration at the image's focal length and the radius (pixels of the input) its
    // models' radius 1 stands for.
    bool profileDistortion(CalibrationModule::Distortion* distortion, double* normRadius) const;
    std::atomic<int> profileVersion{0};

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<Geometry::Pyramid> m_pyramid;
    CalibrationModule* m_profile = nullptr;  // retained
    std::unique_ptr<Exif> m_profileExif;
};

} // namespace Zyx
