/*
 * Holds the process-wide side of the engine: the OpenCV thread count, the registry of corrections
 * and the initialized flag, all set or read under one mutex. Separate from that state are two
 * kinds of check. One tests whether a set of keystoning points is usable, the other whether an
 * image's EXIF data names enough of its camera and lens to be supported.
 */
#include "ZyxCorrectionEngine/Engine.h"

#include "geometry/Homography.h"

#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/ThreadGraph.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

namespace Zyx {

namespace {
struct EngineState {
    std::mutex mutex;
    bool initialized = false;
    std::vector<std::unique_ptr<Correction>> corrections;
};

EngineState& state()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // files are initialised.
    static EngineState s;
    return s;
}

std::vector<Geometry::Point> toPoints(const std::vector<double>& numbers)
{
    std::vector<Geometry::Point> pts;
    // Takes x, y pairs: 10, 20, 30, 40 becomes (10, 20) and (30, 40).
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) pts.emplace_back(numbers[i], numbers[i + 1]);
    return pts;
}

// Guards the cast to Geometry::KeystoningTool below.
bool validTool(int tool) { return tool >= Keystoning::kToolRectangle && tool <= Keystoning::kToolFourLines; }
} // namespace

bool Keystoning::IsPointsConfigurationValid(int tool, const std::vector<double>& points)
{
    return IsPointsConfigurationValid(tool, points, 0, 0);
}

bool Keystoning::IsPointsConfigurationValid(int tool, const std::vector<double>& points, int frameWidth, int frameHeight)
{
    // An odd count means a point lacks its y; toPoints would silently drop it.
    if (!validTool(tool) || points.size() % 2) return false;
    return Geometry::isPointsConfigurationValid(Geometry::KeystoningTool(tool), toPoints(points),
                                                cv::Size2d(std::max(0, frameWidth), std::max(0, frameHeight)));
}

bool Engine::Initialize(Configuration& configuration)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const int hardware = int(UsableProcessorCount());
    int threads = configuration.multithreaded ? hardware : 1;
    // The maximum can only lower the count: with 8 processors, 4 gives 4 and 16 gives 8. Zero or
    // less sets no limit.
    if (configuration.maximumThreads > 0) threads = std::min(threads, configuration.maximumThreads);
#if defined(__SANITIZE_THREAD__)
    threads = 1;  // see the renderer: OpenCV's loops stay on the calling thread under ThreadSanitizer
#endif
    // This setting applies to OpenCV in the whole process, not just to this engine.
    cv::setNumThreads(threads);
    state().initialized = true;
    return true;
}

// Takes ownership of the correction. One with the same name is destroyed and replaced, and the new
// one goes to the end of the list.
void Engine::RegisterCorrection(Correction* correction)
{
    if (!correction) return;
    std::lock_guard<std::mutex> lock(state().mutex);
    auto& list = state().corrections;
    const std::string name = correction->GetName();
    list.erase(std::remove_if(list.begin(), list.end(), [&name](const std::unique_ptr<Correction>& c) {
                   return name == c->GetName();
               }),
               list.end());
    list.emplace_back(correction);
}

void Engine::Finalize()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // Destroys the corrections while the mutex is held, so their destructors must not call back
    // into the registry.
    state().corrections.clear();
    state().initialized = false;
}

bool Engine::IsInitialized()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().initialized;
}

std::vector<std::string> Engine::RegisteredCorrections()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // Copies the names in registration order, so the caller's list does not change with later
    // registrations.
    std::vector<std::string> names;
    for (const auto& c : state().corrections) names.emplace_back(c->GetName());
    return names;
}

int Engine::IsImageSupported(const std::string& path)
{
    // Asked of a camera's original, RAW or not: its metadata is what matters, not whether its pixels decode.
    Exif exif;
    Dictionary options;
    options.SetValueForKey(kImageLoadOptionEXIFData, Value(true));
    options.SetValueForKey(kImageLoadOptionEXIFMakerNote, Value(true));
    ImageStatus status;
    // A file whose EXIF data cannot be loaded counts as not supported.
    if (!exif.Load(path, kFileFormatUnknown, options, &status)) return kImageNotSupported;
    return IsImageSupported(exif);
}

int Engine::IsImageSupported(const Exif& exif)
{
    auto known = [&exif](const char* key) {
        const Value v = exif.GetValue(key);
        // A key that is present but holds an empty string counts as unknown.
        return v.IsValid() && v.AsCStr() && *v.AsCStr();
    };
    // Maker and model are both required.
    const bool camera = known(Exif::kMetaDataMakerKey) && known(Exif::kMetaDataModelKey);
    // A camera with a built-in lens names no lens: its focal length says enough.
    const bool lens = known(Exif::kMetaDataLensModelKey) || exif.GetValue(Exif::kMetaDataZyxLensInfoKey).IsValid()
        || exif.GetValue(Exif::kMetaDataFocalLengthKey).AsDouble() > 0;
    // A maker and model with a focal length of 50 and no lens name is supported; without a focal
    // length or lens entry it is not.
    return camera && lens ? kImageSupported : kImageNotSupported;
}

} // namespace Zyx
