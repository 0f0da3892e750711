#pragma once
// Turns a parameter dictionary into the geometry core's settings.
#include "AgentInput.h"
#include "geometry/Pipeline.h"

#include <ZyxFramework/Value.h>

namespace Zyx {

struct RenderSettings {
    Geometry::CorrectionSettings geometry;
    bool bicubic = false;
};

RenderSettings readSettings(const Dictionary& parameters, const AgentInput& input, int mode);

} // namespace Zyx
