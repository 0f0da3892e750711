// Calls whose bodies do not depend on how targets compute: shared by the engine and its recording double.

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/Target.h>

#include <algorithm>

namespace Zyx {

bool Agent::removeLocked(Target* target)
{
    const auto it = std::find_if(m_targets.begin(), m_targets.end(),
                                 [target](const std::unique_ptr<Target>& t) { return t.get() == target; });
    if (it == m_targets.end()) return false;
    for (auto n = m_named.begin(); n != m_named.end(); ++n)
        if (n->second == target) { m_named.erase(n); break; }
    m_targets.erase(it);
    return true;
}

bool Target::ProjectPointCoordinates(unsigned scale, const std::string& from, const std::string& to, float x, float y,
                                     float& outX, float& outY)
{
    double ox = 0, oy = 0;
    if (!ProjectPointCoordinates(scale, from, to, double(x), double(y), ox, oy)) return false;
    outX = float(ox);
    outY = float(oy);
    return true;
}

} // namespace Zyx
