// The recording double of the engine calls: see ZyxCorrectionEngine/Recorder.h.
#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/Recorder.h>
#include <ZyxCorrectionEngine/Target.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <sstream>

namespace Zyx {

namespace {
// State shared by the whole double. The mutex guards the other members, and since it is not
// recursive, code that holds it must not call record or another function that locks it.
struct Log {
    std::mutex mutex;
    std::vector<std::string> calls;
    // Number of the next target. Ids run T1, T2 and so on across agents, and start again at T1
    // after Reset.
    int nextTarget = 1;
    int outputWidth = 0, outputHeight = 0;
    // Outcome that the compute calls and scheduled jobs report, read at the moment they run.
    bool computeResult = true;
    bool pointsValid = true;
    Dictionary outputParameters;
    bool initialized = false;
    std::vector<std::unique_ptr<Correction>> corrections;
};

Log& log()
{
    // A function-local static is built on first use, and its initialisation is thread-safe, so
    // callers need no set-up step.
    static Log l;
    return l;
}

void record(const std::string& line)
{
    std::lock_guard<std::mutex> lock(log().mutex);
    log().calls.push_back(line);
}

// Streams the parts in order with one space between them: "Agent::AddTarget", 1, "->", "T1" gives
// "Agent::AddTarget 1 -> T1". The counter suppresses the space before the first part.
template <class... A>
std::string join(const A&... parts)
{
    std::ostringstream s;
    int i = 0;
    ((s << (i++ ? " " : "") << parts), ...);
    return s.str();
}

// Halves n times, rounding up at each step and stopping at 1: 5 goes to 3, 2, 1. With n = 0 the
// value comes back unchanged. The cap of 30 bounds the loop, because that many halvings bring a
// large int down to a pixel or two.
int halved(int v, unsigned n)
{
    for (unsigned i = 0; i < std::min(n, 30u); ++i) v = std::max(1, (v + 1) / 2);
    return v;
}
} // namespace

namespace Recorder {
std::vector<std::string> Calls()
{
    // The list is copied under the lock, so the caller can read its copy while other threads go on
    // recording.
    std::lock_guard<std::mutex> lock(log().mutex);
    return log().calls;
}

// Restores the scripted answers and empties the call list, but keeps the registered corrections
// and the initialized flag, which belong to Engine::Finalize.
void Reset()
{
    std::lock_guard<std::mutex> lock(log().mutex);
    Log& l = log();
    l.calls.clear();
    l.nextTarget = 1;
    l.outputWidth = l.outputHeight = 0;
    l.computeResult = true;
    l.pointsValid = true;
    l.outputParameters = Dictionary();
}

// A value of 0 or less on either axis means that axis follows the agent's input size.
void SetOutputSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(log().mutex);
    log().outputWidth = width;
    log().outputHeight = height;
}

void SetComputeResult(bool ok)
{
    std::lock_guard<std::mutex> lock(log().mutex);
    log().computeResult = ok;
}

void SetPointsConfigurationValid(bool valid)
{
    std::lock_guard<std::mutex> lock(log().mutex);
    log().pointsValid = valid;
}

void SetOutputParameters(const Dictionary& values)
{
    std::lock_guard<std::mutex> lock(log().mutex);
    log().outputParameters = values;
}
} // namespace Recorder

// What the double keeps of an agent and of a target.
struct AgentInput {
    // Both stay 0 when the agent got no pixels, which is what makes Agent::IsValid false.
    int width = 0, height = 0;
    // Holds a reference, dropped in the destructor. Agent and targets share this object, so the
    // profile lives until the last of them lets go.
    CalibrationModule* profile = nullptr;
    ~AgentInput() { Object::Release(profile); }
};

// Kept apart from Target and held by shared pointer, so that a scheduled job can still use it
// after its target has been removed.
struct TargetState {
    std::shared_ptr<AgentInput> input;
    int mode = 3;
    std::string name;
    std::string id;

    bool result()
    {
        std::lock_guard<std::mutex> lock(log().mutex);
        return log().computeResult;
    }
    void size(unsigned scale, int* w, int* h)
    {
        std::lock_guard<std::mutex> lock(log().mutex);
        // Each axis falls back on its own. After SetOutputSize(101, 0), scale 1 gives a width of
        // 51 and half the input height, rounded up.
        const int fw = log().outputWidth > 0 ? log().outputWidth : input->width;
        const int fh = log().outputHeight > 0 ? log().outputHeight : input->height;
        *w = halved(fw, scale);
        *h = halved(fh, scale);
    }
    Dictionary output()
    {
        std::lock_guard<std::mutex> lock(log().mutex);
        return log().outputParameters;
    }
};

// Engine ---------------------------------------------------------------------------------------------

bool Keystoning::IsPointsConfigurationValid(int tool, const std::vector<double>& points)
{
    // Goes through the longer overload, which does the recording, so one call leaves one entry.
    return IsPointsConfigurationValid(tool, points, 0, 0);
}

bool Keystoning::IsPointsConfigurationValid(int tool, const std::vector<double>&, int, int)
{
    // Recorded before the lock is taken, because record locks the same mutex. The points play no
    // part in the answer.
    record(join("Keystoning::IsPointsConfigurationValid", tool));
    std::lock_guard<std::mutex> lock(log().mutex);
    return log().pointsValid;
}

bool Engine::Initialize(Configuration&)
{
    record("Engine::Initialize");
    std::lock_guard<std::mutex> lock(log().mutex);
    log().initialized = true;
    return true;
}

// Takes ownership: the correction is deleted in Finalize, so the caller must neither delete it nor
// use it after that. A null is ignored and leaves no entry.
void Engine::RegisterCorrection(Correction* correction)
{
    if (!correction) return;
    record(join("Engine::RegisterCorrection", correction->GetName()));
    std::lock_guard<std::mutex> lock(log().mutex);
    log().corrections.emplace_back(correction);
}

void Engine::Finalize()
{
    record("Engine::Finalize");
    std::lock_guard<std::mutex> lock(log().mutex);
    log().corrections.clear();
    log().initialized = false;
}

// Leaves no entry in the call list, as with RegisteredCorrections, so tests can query the state
// without disturbing the sequence they compare.
bool Engine::IsInitialized()
{
    std::lock_guard<std::mutex> lock(log().mutex);
    return log().initialized;
}

std::vector<std::string> Engine::RegisteredCorrections()
{
    std::lock_guard<std::mutex> lock(log().mutex);
    std::vector<std::string> names;
    for (const auto& c : log().corrections) names.emplace_back(c->GetName());
    return names;
}

int Engine::IsImageSupported(const std::string& path)
{
    record("Engine::IsImageSupported");
    // Judged by the file format alone; JPEG and TIFF are the two accepted.
    const FileFormat f = GetFileFormat(path);
    return (f == kFileFormatJPEG || f == kFileFormatTIFF) ? kImageSupported : kImageNotSupported;
}

int Engine::IsImageSupported(const Exif&)
{
    record("Engine::IsImageSupported");
    return kImageSupported;
}

// Agent ----------------------------------------------------------------------------------------------

Agent::Agent(Image* image) : m_input(std::make_shared<AgentInput>())
{
    if (image && image->HasPixels()) {
        m_input->width = int(image->GetPixelWidth());
        m_input->height = int(image->GetPixelHeight());
    }
    // The size is built as one string, since join would put spaces around the x.
    record(join("Agent::Agent", std::to_string(m_input->width) + "x" + std::to_string(m_input->height)));
}

Agent::Agent(PixelData* pixels, const Exif&) : m_input(std::make_shared<AgentInput>())
{
    if (pixels) {
        m_input->width = int(pixels->GetWidth());
        m_input->height = int(pixels->GetHeight());
    }
    record(join("Agent::Agent", std::to_string(m_input->width) + "x" + std::to_string(m_input->height)));
}

Agent::~Agent() = default;

bool Agent::IsValid() const { return m_input->width > 0 && m_input->height > 0; }
unsigned Agent::GetInputWidth() const { return unsigned(m_input->width); }
unsigned Agent::GetInputHeight() const { return unsigned(m_input->height); }

Target* Agent::AddTarget(CorrectionMode mode, const Dictionary& parameters, Filter*)
{
    // A refused request is recorded too, with "-> null" where the id would stand, and uses up no
    // target number.
    if (!IsValid() || (mode != kCorrectionModeOutput && mode != kCorrectionModePreview)) {
        record(join("Agent::AddTarget", mode, "-> null"));
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // The agent owns the target and hands out a plain pointer. An unnamed target is not entered in
    // m_named, so GetTarget cannot find it.
    m_targets.emplace_back(new Target(m_input, mode, std::string(), parameters));
    // Here m_mutex is held while record takes the log's mutex. Keep that order: taking m_mutex
    // with the log locked could deadlock.
    record(join("Agent::AddTarget", mode, "->", m_targets.back()->m_state->id));
    return m_targets.back().get();
}

bool Agent::RemoveTarget(Target* target)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record(join("Agent::RemoveTarget", target ? target->m_state->id : std::string("null")));
    return removeLocked(target);
}

Target* Agent::AddTarget(const std::string& name, CorrectionMode mode, const Dictionary& parameters, Filter*)
{
    if (!IsValid() || (mode != kCorrectionModeOutput && mode != kCorrectionModePreview)) {
        record(join("Agent::AddTarget", name, mode, "-> null"));
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // A name stands for one target at a time. The old one goes first and the new one gets a fresh
    // id, so adding the same name twice may log T1 and then T2; pointers to the old target must
    // not be used afterwards.
    if (Target* old = findNamed(name)) removeLocked(old);
    m_targets.emplace_back(new Target(m_input, mode, name, parameters));
    m_named[name] = m_targets.back().get();
    record(join("Agent::AddTarget", name, mode, "->", m_targets.back()->m_state->id));
    return m_targets.back().get();
}

bool Agent::UpdateParameters(const std::string& name, const Dictionary& parameters)
{
    record(join("Agent::UpdateParameters", name));
    Target* t = GetTarget(name);
    if (!t) return false;
    // Written directly rather than through SetParameters, so the list shows the agent's call and
    // no ".SetParameters" entry.
    t->m_parameters = parameters;
    return true;
}

bool Agent::RemoveTarget(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record(join("Agent::RemoveTarget", name));
    Target* t = findNamed(name);
    return t && removeLocked(t);
}

Target* Agent::GetTarget(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return findNamed(name);
}

// Takes no lock itself; callers must hold m_mutex. An unknown name gives null.
Target* Agent::findNamed(const std::string& name) const
{
    const auto it = m_named.find(name);
    return it == m_named.end() ? nullptr : it->second;
}

bool Agent::ScheduleProcess(const std::string& name, unsigned scale, const Rect*, const std::string&, ThreadGraph* graph,
                            Progress*)
{
    record(join("Agent::ScheduleProcess", name, scale));
    Target* t = GetTarget(name);
    if (!t || !graph) return false;
    // The job captures the state and not the target, so removing or replacing the target before
    // the graph runs leaves the job valid.
    std::shared_ptr<TargetState> state = t->m_state;
    graph->AddJob([state, scale](Progress*) {
        // Logged when the job runs, apart from the ScheduleProcess entry, so a test can tell
        // scheduling from processing.
        record(join(state->id + ".Process", scale));
        return state->result();
    });
    return true;
}

Dictionary Agent::GetOutputParameters(const std::string& name, unsigned scale)
{
    record(join("Agent::GetOutputParameters", name, scale));
    Target* t = GetTarget(name);
    // The scale is only recorded; the scripted dictionary is the same at every scale, and an
    // unknown name gives an empty one.
    return t ? t->m_state->output() : Dictionary();
}

void Agent::SetProfile(CalibrationModule* module)
{
    record("Agent::SetProfile");
    // Retain comes before Release so that setting the module already held cannot drop its last
    // reference in between.
    Object::Retain(module);
    Object::Release(m_input->profile);
    m_input->profile = module;
}

void Agent::SetProfileWithImageInfo(CalibrationModule* module, const Exif&, int, int)
{
    record("Agent::SetProfileWithImageInfo");
    Object::Retain(module);
    Object::Release(m_input->profile);
    m_input->profile = module;
}

CalibrationModule* Agent::GetProfile() const
{
    record("Agent::GetProfile");
    // The pointer is returned without an extra reference, so a caller that keeps it must retain
    // it.
    return m_input->profile;
}

// Target ---------------------------------------------------------------------------------------------

Target::Target(std::shared_ptr<AgentInput> input, int mode, const std::string& name, const Dictionary& parameters)
    : m_state(std::make_shared<TargetState>()), m_parameters(parameters)
{
    m_state->input = std::move(input);
    m_state->mode = mode;
    m_state->name = name;
    // nextTarget is shared by all agents, so drawing a number needs the log's lock.
    std::lock_guard<std::mutex> lock(log().mutex);
    m_state->id = "T" + std::to_string(log().nextTarget++);
}

Target::~Target() = default;

int Target::GetMode() const { return m_state->mode; }
const std::string& Target::GetName() const { return m_state->name; }

bool Target::SetParameters(const Dictionary& parameters)
{
    record(m_state->id + ".SetParameters");
    m_parameters = parameters;
    return true;
}

const Dictionary& Target::GetParameters() const { return m_parameters; }

bool Target::ComputeScaledOutputSize(unsigned scale, int* width, int* height)
{
    record(join(m_state->id + ".ComputeScaledOutputSize", scale));
    // The call is already recorded here, so failures show up in the list as well. On failure the
    // outputs are left untouched.
    if (!width || !height || !m_state->result()) return false;
    m_state->size(scale, width, height);
    return true;
}

// Converts the result of the int overload, which does the recording. A null pointer returns before
// that, leaving no entry.
bool Target::ComputeScaledOutputSize(unsigned scale, unsigned* width, unsigned* height)
{
    int w = 0, h = 0;
    if (!width || !height || !ComputeScaledOutputSize(scale, &w, &h)) return false;
    *width = unsigned(w);
    *height = unsigned(h);
    return true;
}

bool Target::ComputeScaledOutputImage(PixelData* pixels, unsigned scale, Progress*)
{
    record(join(m_state->id + ".ComputeScaledOutputImage", scale));
    // Nothing is written to the pixels; the scripted result alone decides success, provided a
    // buffer was given.
    return pixels && m_state->result();
}

bool Target::ComputeScaledDownOutputRect(unsigned scale, const Rect& rect, Rect* scaled)
{
    record(join(m_state->id + ".ComputeScaledDownOutputRect", scale));
    if (!scaled || rect.IsEmpty() || !m_state->result()) return false;
    // Origin rounds down and far edge rounds up, so the scaled rectangle contains the exact one.
    // At scale 1, x = 5, y = 3, width 10, height 7 gives x 2 to 8 and y 1 to 5, hence a 6 by 4
    // rectangle at (2, 1).
    const double k = std::ldexp(1.0, -int(std::min(scale, 30u)));
    const int x0 = int(std::floor(rect.x * k)), y0 = int(std::floor(rect.y * k));
    const int x1 = int(std::ceil((rect.x + rect.width) * k)), y1 = int(std::ceil((rect.y + rect.height) * k));
    *scaled = Rect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0));
    return true;
}

bool Target::ComputeScaledOutputSubImage(PixelData* pixels, unsigned scale, int x, int y, int width, int height,
                                         Progress*)
{
    record(join(m_state->id + ".ComputeScaledOutputSubImage", scale, x, y, width, height));
    return pixels && m_state->result();
}

bool Target::CollectPreparedParameters(unsigned scale, Dictionary* parameters)
{
    record(join(m_state->id + ".CollectPreparedParameters", scale));
    // Needs only a destination; unlike the compute calls, it does not consult the scripted result.
    if (!parameters) return false;
    *parameters = m_state->output();
    return true;
}

Dictionary Target::GetOutputParams(unsigned scale, bool)
{
    record(join(m_state->id + ".GetOutputParams", scale));
    return m_state->output();
}

bool Target::ProjectPointCoordinates(unsigned scale, const std::string& from, const std::string& to, double x,
                                     double y, double& outX, double& outY)
{
    record(join(m_state->id + ".ProjectPointCoordinates", scale, from, to));
    const bool fromInput = from == kSpaceInputImage, toInput = to == kSpaceInputImage;
    if ((!fromInput && from != kSpaceOutputImage) || (!toInput && to != kSpaceOutputImage)) return false;
    // The double models no correction, only the scale: at scale 2, input x = 400 becomes output
    // 100, and output 100 becomes 400 again. Within one space the point is unchanged.
    const double k = std::ldexp(1.0, -int(std::min(scale, 30u)));
    outX = x * (fromInput == toInput ? 1.0 : fromInput ? k : 1.0 / k);
    outY = y * (fromInput == toInput ? 1.0 : fromInput ? k : 1.0 / k);
    return true;
}

} // namespace Zyx
