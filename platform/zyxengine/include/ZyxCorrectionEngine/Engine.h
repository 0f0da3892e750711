#pragma once
// The correction engine: process-wide start and stop, registered corrections, the keystoning check
// and the neutral filter handed to every target.

#include <cstdint>
#include <string>
#include <vector>

#include <ZyxFramework/Object.h>

namespace Zyx {

class Exif;

// A correction the engine knows; Engine::RegisterCorrection takes ownership.
class Correction {
public:
    virtual ~Correction() = default;
    virtual const char* GetName() const = 0;
};

// Lens distortion and volume deformation (the "Distortion…" and "Anamorphosis…" keys).
class DistortionCorrection : public Correction {
public:
    const char* GetName() const override { return "Distortion"; }
};

// Perspective, horizon and crop (the "Keystoning…" and "Crop…" keys).
class Keystoning : public Correction {
public:
    const char* GetName() const override { return "Keystoning"; }

    // Tools of IsPointsConfigurationValid.
    enum Tool { kToolRectangle = 0, kToolParallel = 1, kToolFourLines = 2 };

    // True when the points (pixels: x0, y0, x1, y1, ...) make a usable configuration for the tool:
    // every number finite, no line of two coinciding points, the two lines of the parallel tool not
    // meeting inside the frame, the quadrilateral of the rectangle and four-line tools convex, and the
    // resulting homography neither folding nor shrinking anything in the frame below 1/8 of its scale
    // at the centre. The frame is the image the points lie on; without its size it is taken as twice
    // the points' bounding box about its centre (the tools place their points in the central half).
    static bool IsPointsConfigurationValid(int tool, const std::vector<double>& points);
    static bool IsPointsConfigurationValid(int tool, const std::vector<double>& points, int frameWidth,
                                           int frameHeight);
};

// The pixel filter applied by a target. Ours is neutral: every target of an agent gets the same one.
class Filter : public Object {
public:
    Filter() = default;
};

class Engine {
public:
    // Start-up record; the fields in the order the application fills them.
    struct Configuration {
        int apiVersion = 0;
        std::string grainDataPath;
        std::string resourcePath;
        std::string cachePath;
        std::string logPath;
        int maximumThreads = 10;           // worker threads at most (capped by the hardware)
        bool useGPU = false;
        uint64_t titlePoolMaxBytes = 0;    // memory for kept input pyramids; 0: no limit
        uint64_t titlePoolMinBytes = 0;
        uint64_t algoPoolMaxBytes = 0;     // memory for working buffers; 0: no limit
        int algoPoolPolicy = 0;
        uint64_t algoPoolMinBytes = 0;
        std::string licenseText;
        int reserved1 = 0;
        int reserved2 = 0;
        std::string reserved3;
        std::string reserved4;
        int cacheLevel = -1;
        bool multithreaded = true;
        bool verbose = false;
        bool profiling = false;
    };

    // Result of IsImageSupported.
    enum SupportStatus { kImageSupported = 0, kImageNotSupported = 9 };

    // True on success. Calling it again re-applies the configuration.
    static bool Initialize(Configuration& configuration);
    // Takes ownership; a second correction of the same name replaces the first.
    static void RegisterCorrection(Correction* correction);
    // Frees the registered corrections; the engine may be initialised again afterwards.
    static void Finalize();
    static bool IsInitialized();
    // Names of the registered corrections, in registration order.
    static std::vector<std::string> RegisteredCorrections();
    // kImageSupported (0) for a file whose metadata names the camera (maker and model) and the lens (lens
    // model or its focal and aperture range tag) or at least the focal length, kImageNotSupported (9) else. RAW files count as their
    // metadata does, although the loaders do not decode their pixels.
    static int IsImageSupported(const std::string& path);
    // The same for metadata read already (a picture's as it was opened): nothing is read.
    static int IsImageSupported(const Exif& exif);
};

} // namespace Zyx
