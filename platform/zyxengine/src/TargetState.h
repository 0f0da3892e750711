#pragma once
// A target's parameters and what the engine prepared from them.
#include "AgentInput.h"
#include "SettingsReader.h"
#include "geometry/Pipeline.h"
#include "geometry/Resampler.h"

#include <ZyxFramework/ColorSpace.h>
#include <ZyxFramework/ThreadGraph.h>
#include <ZyxFramework/Value.h>

#include <map>
#include <memory>
#include <mutex>

namespace Zyx {

struct TargetState {
    TargetState() = default;
    TargetState(const TargetState&) = delete;
    TargetState& operator=(const TargetState&) = delete;
    ~TargetState();

    std::shared_ptr<AgentInput> input;
    int mode = 3;
    std::string name;

    // The composed corrections for the current parameters and profile.
    std::shared_ptr<const Geometry::Pipeline> pipeline();
    bool bicubic();
    void setParameters(const Dictionary& d);
    Dictionary currentParameters();

    // Renders the rectangle (level pixels) of a scale level into dst.
    bool render(unsigned scale, const cv::Rect& rect, cv::Mat& dst, Progress* progress);
    // Renders the whole level for its histogram alone.
    bool renderHistogram(unsigned scale, Progress* progress);
    void storeHistogram(unsigned scale, const cv::Mat& image);
    Dictionary outputParameters(unsigned scale);

private:
    std::mutex m_mutex;
    Dictionary m_parameters;
    std::shared_ptr<const Geometry::Pipeline> m_pipeline;
    bool m_bicubic = false;
    int m_profileVersion = -1;
    std::map<unsigned, Dictionary> m_histograms;
    std::map<unsigned, Geometry::RenderPlan> m_plans;  // per scale level, for the current pipeline
    // Colours of the output: from the input's profile (null: sRGB) to the one "OutputICCProfile" names.
    void resolveProfiles();
    void releaseProfiles();
    bool convertColours(cv::Mat& dst);
    ColorSpace* m_sourceProfile = nullptr;
    ColorSpace* m_outputProfile = nullptr;
};

// Counts of 256 bins per channel and of the luminance.
Dictionary histogramOf(const cv::Mat& rgb);

} // namespace Zyx
