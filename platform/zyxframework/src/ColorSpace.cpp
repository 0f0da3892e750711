#include "ZyxFramework/ColorSpace.h"

#include <atomic>
#include <iterator>
#include <mutex>
#include <set>
#include <lcms2.h>

#include "ByteSource.h"
#include "ColorProfileBounds.h"
#include "ZyxFramework/Logging.h"

namespace Zyx {

namespace {

constexpr size_t kMaxProfileBytes = 64u * 1024 * 1024;

// A display profile is read again for every change of a preview's settings: its refusal is logged once.
bool firstRefusalOf(const std::string& path)
{
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard<std::mutex> lock(mutex);
    return logged.insert(path).second;
}

uint64_t nextSerial()
{
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

} // namespace

ColorSpace::ColorSpace(const void* profileBytes, size_t byteCount) : m_serial(nextSerial())
{
    if (profileBytes && byteCount > 0 && byteCount <= kMaxProfileBytes)
        m_profile.assign(static_cast<const uint8_t*>(profileBytes), static_cast<const uint8_t*>(profileBytes) + byteCount);
}

ColorSpace::ColorSpace(std::vector<uint8_t> profileBytes) : m_profile(std::move(profileBytes)), m_serial(nextSerial()) {}

ColorSpace* ColorSpace::CreateSRGB()
{
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    if (!p)
        return nullptr;
    cmsUInt32Number size = 0;
    std::vector<uint8_t> bytes;
    if (cmsSaveProfileToMem(p, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(p, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(p);
    return bytes.empty() ? nullptr : new ColorSpace(std::move(bytes));
}

ColorSpace* ColorSpace::CreateFromFile(const std::string& path)
{
    // Opened as every file of a picture is, without waiting and judged on what was opened: a display
    // profile's name may stand for a named pipe, whose open and read would hold the render for ever.
    const detail::FileSource in(path);
    if (!in.isOpen()) {
        if (firstRefusalOf(path)) {
            ImageStatus status;
            in.describeFailure(path, &status);
            Log("Color", kLogLevelWarning, "The colour profile %s is refused: %s", path.c_str(), status.GetMessage().c_str());
        }
        return nullptr;
    }
    const uint64_t size = in.size();
    if (size == 0 || size > kMaxProfileBytes)
        return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(0, bytes.data(), bytes.size()))
        return nullptr;
    ColorSpace* cs = new ColorSpace(std::move(bytes));
    std::string why;
    if (!cs->IsWithinBounds(&why)) {
        if (firstRefusalOf(path))
            Log("Color", kLogLevelWarning, "The colour profile %s is refused: %s", path.c_str(), why.c_str());
        cs->Release();
        return nullptr;
    }
    if (!cs->IsValid()) {
        cs->Release();
        return nullptr;
    }
    return cs;
}

bool ColorSpace::IsWithinBounds(std::string* reason) const
{
    return detail::ColorProfileWithinBounds(m_profile.data(), m_profile.size(), reason);
}

bool ColorSpace::IsValid() const
{
    // Opening reads the header and the tag table only: linear in the bytes.
    if (m_profile.size() < 128)
        return false;
    cmsHPROFILE p = cmsOpenProfileFromMem(m_profile.data(), static_cast<cmsUInt32Number>(m_profile.size()));
    if (!p)
        return false;
    cmsCloseProfile(p);
    return true;
}

std::string ColorSpace::GetDescription() const
{
    if (m_profile.size() < 128)
        return std::string();
    cmsHPROFILE p = cmsOpenProfileFromMem(m_profile.data(), static_cast<cmsUInt32Number>(m_profile.size()));
    if (!p)
        return std::string();
    char buf[256] = {0};
    cmsGetProfileInfoASCII(p, cmsInfoDescription, "en", "US", buf, sizeof buf);
    cmsCloseProfile(p);
    return buf;
}

} // namespace Zyx
