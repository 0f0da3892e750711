#include "ColorProfileBounds.h"

namespace Zyx {
namespace detail {

namespace {

// lcms2 opens no profile of more tags, nor a pipeline stage of more channels.
constexpr uint32_t kMaxTags = 100;
constexpr uint32_t kMaxChannels = 16;
// Products are counted up to this, well past any bound, so they never overflow.
constexpr uint64_t kSaturated = uint64_t(1) << 48;

constexpr uint32_t sig(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8
        | uint32_t(uint8_t(s[3]));
}

uint64_t times(uint64_t a, uint64_t b)
{
    if (a == 0 || b == 0)
        return 0;
    return a > kSaturated / b ? kSaturated : a * b;
}

// Big-endian reads inside one span of the profile; a read past its end gives false.
class Span {
public:
    Span(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    bool u8(size_t at, uint32_t* v) const
    {
        if (at >= m_size)
            return false;
        *v = m_bytes[at];
        return true;
    }
    bool u16(size_t at, uint32_t* v) const
    {
        if (at > m_size || m_size - at < 2)
            return false;
        *v = uint32_t(m_bytes[at]) << 8 | m_bytes[at + 1];
        return true;
    }
    bool u32(size_t at, uint32_t* v) const
    {
        if (at > m_size || m_size - at < 4)
            return false;
        *v = uint32_t(m_bytes[at]) << 24 | uint32_t(m_bytes[at + 1]) << 16 | uint32_t(m_bytes[at + 2]) << 8
            | m_bytes[at + 3];
        return true;
    }
    // The part [at, at + size), cut to what there is.
    Span part(size_t at, size_t size) const
    {
        if (at >= m_size)
            return Span(m_bytes, 0);
        return Span(m_bytes + at, size < m_size - at ? size : m_size - at);
    }
    size_t size() const { return m_size; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
};

struct Judgement {
    std::string* reason;
    bool refuse(const std::string& why)
    {
        if (reason)
            *reason = why;
        return false;
    }
};

// Grid points of a table of inputs (one byte each from at) times outputs times bytes per entry; false when
// the table needs more bytes than the tag has after it.
bool gridFits(const Span& s, size_t at, uint32_t inputs, uint32_t outputs, uint32_t entryBytes, size_t dataAt,
              Judgement& j)
{
    uint64_t entries = outputs;
    for (uint32_t i = 0; i < inputs; ++i) {
        uint32_t points = 0;
        if (!s.u8(at + i, &points))
            return true;  // cut short: lcms2 refuses it
        entries = times(entries, points);
    }
    if (dataAt > s.size() || times(entries, entryBytes) > s.size() - dataAt)
        return j.refuse("a grid table of " + std::to_string(inputs) + " inputs needs more bytes than its tag holds");
    return true;
}

// One element of a multi-process pipeline; adds what evaluating it costs to cost.
bool judgeElement(const Span& e, uint64_t* cost, Judgement& j)
{
    uint32_t type = 0, inputs = 0, outputs = 0;
    if (!e.u32(0, &type) || !e.u16(8, &inputs) || !e.u16(10, &outputs))
        return true;
    if (inputs > kMaxChannels || outputs > kMaxChannels)
        return j.refuse("an element has " + std::to_string(inputs > outputs ? inputs : outputs) + " channels");
    *cost += 1;
    if (type == sig("cvst")) {
        for (uint32_t c = 0; c < inputs; ++c) {
            uint32_t offset = 0, segments = 0;
            if (!e.u32(12 + 8 * c, &offset) || !e.u16(size_t(offset) + 8, &segments))
                return true;
            if (segments > kMaxCurveSegments)
                return j.refuse("a curve has " + std::to_string(segments) + " segments (at most "
                                + std::to_string(kMaxCurveSegments) + " taken)");
            *cost += segments;
        }
    } else if (type == sig("matf")) {
        *cost += uint64_t(inputs) * outputs + outputs;
    } else if (type == sig("clut")) {
        if (inputs > kMaxGridInputs)
            return j.refuse("a grid table has " + std::to_string(inputs) + " inputs (at most "
                            + std::to_string(kMaxGridInputs) + " taken)");
        if (!gridFits(e, 12, inputs, outputs, 4, 28, j))
            return false;
        *cost += times(outputs, uint64_t(1) << inputs);
    }
    return true;
}

bool judgeMultiProcess(const Span& t, Judgement& j)
{
    uint32_t count = 0;
    if (!t.u32(12, &count))
        return true;
    if (count > kMaxProfileElements)
        return j.refuse("a pipeline has " + std::to_string(count) + " processing elements (at most "
                        + std::to_string(kMaxProfileElements) + " taken)");
    uint64_t cost = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // An element is judged on the rest of its tag: the sizes in the position table are not to be
        // trusted (lcms2 itself writes them 8 bytes short) nor does the reader hold to them.
        uint32_t offset = 0;
        if (!t.u32(16 + 8 * size_t(i), &offset))
            return true;
        if (!judgeElement(t.part(offset, t.size()), &cost, j))
            return false;
    }
    if (cost > kMaxPipelineCost)
        return j.refuse("a pipeline costs " + std::to_string(cost) + " units to evaluate (at most "
                        + std::to_string(kMaxPipelineCost) + " taken)");
    return true;
}

bool judgeTag(const Span& t, Judgement& j)
{
    uint32_t type = 0, inputs = 0, outputs = 0, grid = 0;
    if (!t.u32(0, &type))
        return true;
    if (type == sig("mpet"))
        return judgeMultiProcess(t, j);
    if (type == sig("curv")) {
        uint32_t entries = 0;
        if (t.u32(8, &entries) && entries > kMaxCurveEntries)
            return j.refuse("a curve has " + std::to_string(entries) + " entries (at most "
                            + std::to_string(kMaxCurveEntries) + " taken)");
        return true;
    }
    // The table types: what they cost to evaluate is fixed, what they allocate is told by their grid,
    // which lcms2 allocates before it reads the bytes behind it.
    if (!t.u8(8, &inputs) || !t.u8(9, &outputs))
        return true;
    if (type == sig("mft1") || type == sig("mft2")) {
        if (!t.u8(10, &grid))
            return true;
        uint64_t entries = outputs;
        for (uint32_t i = 0; i < inputs; ++i)
            entries = times(entries, grid);
        const uint32_t entryBytes = type == sig("mft1") ? 1 : 2;
        if (times(entries, entryBytes) > t.size())
            return j.refuse("a grid table of " + std::to_string(inputs) + " inputs needs more bytes than its tag holds");
        return true;
    }
    if (type == sig("mAB ") || type == sig("mBA ")) {
        uint32_t clut = 0, precision = 0;
        if (!t.u32(24, &clut) || clut == 0 || !t.u8(size_t(clut) + 16, &precision))
            return true;
        return gridFits(t, clut, inputs, outputs, precision == 1 ? 1 : 2, size_t(clut) + 20, j);
    }
    return true;
}

} // namespace

bool ColorProfileWithinBounds(const uint8_t* bytes, size_t size, std::string* reason)
{
    const Span profile(bytes, size);
    Judgement j{reason};
    uint32_t tags = 0;
    if (!profile.u32(128, &tags) || tags > kMaxTags)
        return true;
    // A tag several entries share is judged for each: at most kMaxTags walks, each of a bounded length.
    for (uint32_t i = 0; i < tags; ++i) {
        uint32_t offset = 0, length = 0;
        if (!profile.u32(132 + 12 * size_t(i) + 4, &offset) || !profile.u32(132 + 12 * size_t(i) + 8, &length))
            return true;
        if (!judgeTag(profile.part(offset, length), j))
            return false;
    }
    return true;
}

} // namespace detail
} // namespace Zyx
