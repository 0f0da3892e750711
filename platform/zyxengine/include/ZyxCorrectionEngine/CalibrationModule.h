#pragma once
// A calibration module: one camera and lens, with the lens's distortion calibrated at one or more
// focal lengths. Module files (".caf") are JSON texts of our own form:
//
//   { "format": "zyx-calibration-module", "version": 1, "id": "C15515a_000",
//     "camera": { "maker": "Canon", "model": "Canon EOS 5D Mark III", "width": 5760, "height": 3840 },
//     "lens": { "maker": "Canon", "model": "EF24-105mm f/4L IS USM", "cropFactor": 1.0, "aspectRatio": 1.5 },
//     "normalization": "shortSide",
//     "distortion": [ { "focal": 24, "model": "ptlens", "a": 0.01, "b": -0.03, "c": 0.0 },
//                     { "focal": 50, "model": "poly3", "k1": -0.005 },
//                     { "focal": 105, "model": "poly5", "k1": 0.002, "k2": -0.0004 } ] }
//
// Models (radius ru of the corrected image to radius rd recorded by the lens, both divided by the
// normalisation radius: half the shorter side, or half the diagonal with "diagonal"):
//   poly3  rd = ru (1 - k1 + k1 ru^2)
//   poly5  rd = ru (1 + k1 ru^2 + k2 ru^4)
//   ptlens rd = ru (a ru^3 + b ru^2 + c ru + 1 - a - b - c)
// A lens's "cropFactor" and "aspectRatio" describe the sensor it was calibrated on: the radius 1 is
// then half the shorter side of that sensor, whatever the camera of the image (see NormalizationRadius).

#include <string>
#include <vector>

#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Object.h>

namespace Zyx {

class CalibrationModule : public Object {
public:
    struct Distortion {
        double focal = 0.0;   // mm
        std::string model;    // "poly3", "poly5" or "ptlens"
        double k1 = 0.0, k2 = 0.0;
        double a = 0.0, b = 0.0, c = 0.0;
    };

    // The largest module file read: a module holds a few calibrations, never more.
    static constexpr long long kMaxFileBytes = 1 << 22;

    explicit CalibrationModule(const std::string& path);

    // Reads the file; false for a missing, unreadable or malformed file.
    bool Load();
    bool IsLoaded() const { return m_loaded; }
    const std::string& GetPath() const { return m_path; }

    std::string GetModuleID() const { return m_id; }
    const std::string& GetCameraMaker() const { return m_cameraMaker; }
    const std::string& GetCameraModel() const { return m_cameraModel; }
    const std::string& GetLensMaker() const { return m_lensMaker; }
    const std::string& GetLensModel() const { return m_lensModel; }
    // Sensor size in pixels of the calibrated camera (0 when the module does not say).
    int GetSensorWidth() const { return m_width; }
    int GetSensorHeight() const { return m_height; }
    bool IsNormalizedToDiagonal() const { return m_diagonal; }
    // The calibration sensor's crop factor and aspect ratio (long over short side); 0 when not given.
    double GetCalibrationCropFactor() const { return m_cropFactor; }
    double GetCalibrationAspectRatio() const { return m_aspectRatio; }
    // The radius, in pixels of an image of width x height, that the models' radius 1 stands for. With
    // the calibration sensor known and the image's crop factor given (> 0), the same physical radius on
    // both sensors; otherwise half the image's shorter side (or half its diagonal).
    double NormalizationRadius(int width, int height, double imageCropFactor) const;
    const std::vector<Distortion>& GetDistortions() const { return m_distortions; }

    // The calibration at a focal length (mm): interpolated between the nearest calibrated focal lengths
    // of one model, the nearest one beyond the range or across models. False without any calibration.
    bool GetDistortionForFocalLength(double focal, Distortion* distortion) const;

    // True when the image may be corrected with this module: the EXIF camera maker and model (when given)
    // are the module's, and the image's sides lie within tolerance pixels of the calibrated sensor's.
    bool ValidateImageWithSizeTolerance(const Exif& exif, int longSide, int shortSide, int tolerance) const;

private:
    std::string m_path;
    bool m_loaded = false;
    std::string m_id, m_cameraMaker, m_cameraModel, m_lensMaker, m_lensModel;
    int m_width = 0, m_height = 0;
    bool m_diagonal = false;
    double m_cropFactor = 0, m_aspectRatio = 0;
    std::vector<Distortion> m_distortions;
};

} // namespace Zyx
