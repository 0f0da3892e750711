/*
 * Binds one input image or pixel buffer to the targets that render it. Both constructors fill a
 * shared AgentInput, and each target added holds the same one, so the pixels, EXIF data and
 * profile exist once for all of them. m_mutex guards the target list and the name map, while the
 * profile calls go straight to the input, which has its own lock. Scheduled jobs work on a
 * target's state, not on the target itself.
 */
#include "ZyxCorrectionEngine/Agent.h"

#include "AgentInput.h"
#include "TargetState.h"
#include "geometry/Resampler.h"

#include <ZyxCorrectionEngine/Target.h>
#include <ZyxFramework/OpenCVBridge.h>

#include <algorithm>

namespace Zyx {

namespace {
bool validMode(CorrectionMode mode) { return mode == kCorrectionModeOutput || mode == kCorrectionModePreview; }
} // namespace

Agent::Agent(Image* image) : m_input(std::make_shared<AgentInput>())
{
    // A null image leaves the pixels empty, so IsValid answers false and both AddTarget calls
    // return null.
    if (!image) return;
    image->Retain();
    m_input->image = image;
    if (image->GetExif()) m_input->exif = *image->GetExif();
    const cv::Mat pixels = AsMat(*image);
    // Other channel counts, such as single-channel grey, leave the agent invalid.
    if (!pixels.empty() && (pixels.channels() == 3 || pixels.channels() == 4)) m_input->pixels = pixels;
}

Agent::Agent(PixelData* pixels, const Exif& exif) : m_input(std::make_shared<AgentInput>())
{
    m_input->exif = exif;
    if (!pixels) return;
    pixels->Retain();
    m_input->pixelData = pixels;
    m_input->pixels = AsMat(*pixels);
}

Agent::~Agent() = default;

bool Agent::IsValid() const { return !m_input->pixels.empty(); }
unsigned Agent::GetInputWidth() const { return unsigned(m_input->pixels.cols); }
unsigned Agent::GetInputHeight() const { return unsigned(m_input->pixels.rows); }

// The agent owns the target and the caller gets a plain pointer. Without a name it is not entered
// in m_named, so GetTarget cannot find it.
Target* Agent::AddTarget(CorrectionMode mode, const Dictionary& parameters, Filter*)
{
    if (!IsValid() || !validMode(mode)) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_targets.emplace_back(new Target(m_input, mode, std::string(), parameters));
    return m_targets.back().get();
}

bool Agent::RemoveTarget(Target* target)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return removeLocked(target);
}

Target* Agent::AddTarget(const std::string& name, CorrectionMode mode, const Dictionary& parameters, Filter*)
{
    if (!IsValid() || !validMode(mode)) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A name stands for one target: the previous holder goes before the new one is entered.
    if (Target* old = findNamed(name)) removeLocked(old);
    m_targets.emplace_back(new Target(m_input, mode, name, parameters));
    m_named[name] = m_targets.back().get();
    return m_targets.back().get();
}

bool Agent::UpdateParameters(const std::string& name, const Dictionary& parameters)
{
    Target* t = GetTarget(name);
    return t && t->SetParameters(parameters);
}

bool Agent::RemoveTarget(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Not GetTarget, which would lock m_mutex a second time and deadlock.
    Target* t = findNamed(name);
    return t && removeLocked(t);
}

size_t Agent::GetTargetCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_targets.size();
}

Target* Agent::GetTarget(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return findNamed(name);
}

// Takes no lock itself; callers already hold m_mutex.
Target* Agent::findNamed(const std::string& name) const
{
    const auto it = m_named.find(name);
    return it == m_named.end() ? nullptr : it->second;
}

bool Agent::ScheduleProcess(const std::string& name, unsigned scale, const Rect* region, const std::string& text,
                            ThreadGraph* graph, Progress* progress)
{
    Target* t = GetTarget(name);
    if (!t || !graph) return false;
    // The job shares ownership of the state, so it can run after the target was removed. The
    // progress pointer is captured as it is and must outlive the job.
    std::shared_ptr<TargetState> state = t->m_state;
    const bool whole = !region || region->IsEmpty();
    const cv::Rect full = whole ? cv::Rect() : cv::Rect(region->x, region->y, region->width, region->height);
    graph->AddJob(
        [state, scale, whole, full, progress](Progress*) {
            // At level 30 even the largest int size is down to 2 pixels, and the level fits the
            // int cast below.
            const unsigned level = std::min(scale, 30u);
            if (whole) return state->renderHistogram(level, progress);
            const cv::Rect r = Geometry::scaleDownRect(*state->pipeline(), int(level), full);
            if (r.empty()) return false;
            cv::Mat image(r.size(), state->input->pixels.type());
            return state->render(level, r, image, progress);
        },
        {}, text);
    return true;
}

Dictionary Agent::GetOutputParameters(const std::string& name, unsigned scale)
{
    Target* t = GetTarget(name);
    // Passing false keeps this query from rendering the level just for a histogram.
    return t ? t->GetOutputParams(scale, false) : Dictionary();
}

void Agent::SetProfile(CalibrationModule* module) { m_input->setProfile(module, nullptr); }

// The EXIF data given here replaces the image's own when the profile is evaluated; the two
// integers are ignored.
void Agent::SetProfileWithImageInfo(CalibrationModule* module, const Exif& exif, int, int)
{
    m_input->setProfile(module, &exif);
}

CalibrationModule* Agent::GetProfile() const { return m_input->profile(); }

} // namespace Zyx
