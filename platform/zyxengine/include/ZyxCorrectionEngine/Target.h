#pragma once
// A target renders its agent's image with one parameter dictionary, at any scale level.
//
// Spaces of ProjectPointCoordinates: "InputImage" (pixels of the agent's image) and "OutputImage"
// (pixels of the target's output at the scale level given). Scale level n halves the output n times.
// Every computing call answers true on success; a null progress is allowed everywhere.

#include <memory>
#include <string>

#include <ZyxFramework/Geometry.h>
#include <ZyxFramework/PixelData.h>
#include <ZyxFramework/ThreadGraph.h>
#include <ZyxFramework/Value.h>

#include "Engine.h"

namespace Zyx {

struct AgentInput;
struct TargetState;

constexpr const char* kSpaceInputImage = "InputImage";
constexpr const char* kSpaceOutputImage = "OutputImage";

class Target {
public:
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    int GetMode() const;
    const std::string& GetName() const;  // empty for an unnamed target

    // Replaces the parameters; the corrections are prepared again on the next call.
    bool SetParameters(const Dictionary& parameters);
    // The parameters in force, as last set.
    const Dictionary& GetParameters() const;

    // Output size at a scale level.
    bool ComputeScaledOutputSize(unsigned scale, int* width, int* height);
    bool ComputeScaledOutputSize(unsigned scale, unsigned* width, unsigned* height);
    // Renders the whole output at a scale level into pixels of exactly that size.
    bool ComputeScaledOutputImage(PixelData* pixels, unsigned scale, Progress* progress);
    // The rectangle at a scale level that covers a full-resolution rectangle (clipped to the output).
    bool ComputeScaledDownOutputRect(unsigned scale, const Rect& rect, Rect* scaled);
    // Renders the full-resolution rectangle (x, y, width, height) at a scale level into pixels of the
    // size ComputeScaledDownOutputRect gives; equal to the same region of ComputeScaledOutputImage.
    bool ComputeScaledOutputSubImage(PixelData* pixels, unsigned scale, int x, int y, int width, int height,
                                     Progress* progress);
    // Values the corrections computed: "CropRectAuto", "CropRectKept", "KeystoningUpdatedHomographyForward",
    // "KeystoningUpdatedHomographyBackward", and "HistogramData" once the whole scale level was rendered
    // (levels of up to 8 megapixels; a larger one by GetOutputParams with computeHistogram).
    bool CollectPreparedParameters(unsigned scale, Dictionary* parameters);
    // The same as a dictionary; computeHistogram renders the level when it has no histogram yet.
    Dictionary GetOutputParams(unsigned scale, bool computeHistogram);

    // Maps a point between "InputImage" and "OutputImage"; false for unknown spaces or a point
    // without counterpart (outX and outY are then left untouched).
    bool ProjectPointCoordinates(unsigned scale, const std::string& from, const std::string& to, float x, float y,
                                 float& outX, float& outY);
    bool ProjectPointCoordinates(unsigned scale, const std::string& from, const std::string& to, double x,
                                 double y, double& outX, double& outY);

private:
    friend class Agent;
    Target(std::shared_ptr<AgentInput> input, int mode, const std::string& name, const Dictionary& parameters);
    std::shared_ptr<TargetState> m_state;
    Dictionary m_parameters;
};

} // namespace Zyx
