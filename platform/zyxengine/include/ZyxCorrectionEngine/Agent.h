#pragma once
// An agent holds one input image and renders it through any number of targets, each with its own
// parameters. Targets belong to the agent; unnamed ones stay until removed or until the agent goes.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Geometry.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/PixelData.h>
#include <ZyxFramework/ThreadGraph.h>
#include <ZyxFramework/Value.h>

#include "CalibrationModule.h"
#include "Engine.h"

namespace Zyx {

class Target;
struct AgentInput;

// 2: outputs (save, print, sizes), bicubic; 3: previews, tiles, loupe and point projection, bilinear.
typedef int CorrectionMode;
constexpr CorrectionMode kCorrectionModeOutput = 2;
constexpr CorrectionMode kCorrectionModePreview = 3;

class Agent {
public:
    // On an opened image with pixels (retained until the agent goes).
    explicit Agent(Image* image);
    // On bare pixels (retained) with their EXIF data (copied).
    Agent(PixelData* pixels, const Exif& exif);
    ~Agent();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    // False when the agent has no usable pixels (every AddTarget then answers null).
    bool IsValid() const;
    unsigned GetInputWidth() const;
    unsigned GetInputHeight() const;

    // A new target owned by the agent; null on failure (no pixels, unknown mode).
    Target* AddTarget(CorrectionMode mode, const Dictionary& parameters, Filter* filter);
    // Removes and deletes an unnamed or named target; false when it is not one of this agent's.
    bool RemoveTarget(Target* target);

    // Named targets. Adding a name that exists replaces that target.
    Target* AddTarget(const std::string& name, CorrectionMode mode, const Dictionary& parameters, Filter* filter);
    bool UpdateParameters(const std::string& name, const Dictionary& parameters);
    bool RemoveTarget(const std::string& name);
    Target* GetTarget(const std::string& name) const;
    // Targets the agent holds, named or not.
    size_t GetTargetCount() const;
    // Adds to graph the rendering of a named target at a scale level, of a region in full-resolution
    // output pixels (null: the whole image); the job runs with ThreadGraph::Run. text labels the job.
    bool ScheduleProcess(const std::string& name, unsigned scale, const Rect* region, const std::string& text,
                         ThreadGraph* graph, Progress* progress);
    // Output parameters of a named target at a scale level ("HistogramData" once processed there).
    Dictionary GetOutputParameters(const std::string& name, unsigned scale);

    // Calibration profile for the automatic distortion correction (retained; null removes it).
    void SetProfile(CalibrationModule* module);
    // The same, with the EXIF data whose focal length chooses the module's calibration.
    void SetProfileWithImageInfo(CalibrationModule* module, const Exif& exif, int orientationMode, int orientation);
    CalibrationModule* GetProfile() const;

private:
    Target* findNamed(const std::string& name) const;
    bool removeLocked(Target* target);

    std::shared_ptr<AgentInput> m_input;
    mutable std::mutex m_mutex;  // the target lists: histogram queries add targets beside running tasks
    std::vector<std::unique_ptr<Target>> m_targets;
    std::map<std::string, Target*> m_named;
};

} // namespace Zyx
