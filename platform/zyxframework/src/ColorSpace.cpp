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

namespace {

std::string signatureText(cmsUInt32Number signature)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((signature >> shift) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

// The colour engine's complaint, kept for the reason it gives.
void keepComplaint(cmsContext context, cmsUInt32Number, const char* text)
{
    auto* complaint = static_cast<std::string*>(cmsGetContextUserData(context));
    if (complaint && complaint->empty() && text)
        *complaint = text;
}

// Whether the colour engine builds the conversions from the profile's RGB colours to sRGB that pixels
// take, 8 and 16 bits a sample, as they are built (ColorTransform.cpp); else why says what it found.
bool buildsConversions(const std::vector<uint8_t>& profile, std::string* why)
{
    std::string complaint;
    cmsContext context = cmsCreateContext(nullptr, &complaint);
    if (!context) {
        *why = "no memory for it";
        return false;
    }
    cmsSetLogErrorHandlerTHR(context, keepComplaint);
    cmsHPROFILE in = cmsOpenProfileFromMemTHR(context, profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfileTHR(context);
    bool built = in && out;
    for (const cmsUInt32Number type : {cmsUInt32Number(TYPE_RGB_8), cmsUInt32Number(TYPE_RGB_16)}) {
        cmsHTRANSFORM t = built ? cmsCreateTransformTHR(context, in, type, out, type, INTENT_PERCEPTUAL, 0) : nullptr;
        built = t != nullptr;
        if (t)
            cmsDeleteTransform(t);
    }
    if (in)
        cmsCloseProfile(in);
    if (out)
        cmsCloseProfile(out);
    cmsDeleteContext(context);
    if (!built)
        *why = complaint.empty() ? std::string("a tag it needs is damaged") : complaint;
    return built;
}

} // namespace

bool ColorSpace::DescribesRgbPixels(std::string* reason) const
{
    const auto refused = [reason](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (m_profile.size() < 128)
        return refused("it is damaged");
    // The header's first four bytes give the profile's size: the colour engine opens a profile cut short
    // and fails only when it reads the conversion's tags, at the first tile.
    const size_t declared = size_t(m_profile[0]) << 24 | size_t(m_profile[1]) << 16 | size_t(m_profile[2]) << 8 | m_profile[3];
    if (declared > m_profile.size())
        return refused("it is cut short: " + std::to_string(m_profile.size()) + " of its " + std::to_string(declared) + " bytes");
    cmsHPROFILE p = cmsOpenProfileFromMem(m_profile.data(), static_cast<cmsUInt32Number>(m_profile.size()));
    if (!p)
        return refused("it is damaged");
    const cmsProfileClassSignature deviceClass = cmsGetDeviceClass(p);
    const cmsColorSpaceSignature space = cmsGetColorSpace(p);
    const cmsColorSpaceSignature connection = cmsGetPCS(p);
    // Abstract, named-colour and device-link profiles describe no pixels of their own.
    const bool describesPixels = deviceClass == cmsSigInputClass || deviceClass == cmsSigDisplayClass
        || deviceClass == cmsSigOutputClass || deviceClass == cmsSigColorSpaceClass;
    const bool connects = connection == cmsSigXYZData || connection == cmsSigLabData;
    // The conversions are built for the perceptual intent, from the profile's matrix and curves or its
    // first table.
    const bool convertible = describesPixels && space == cmsSigRgbData && connects
        && cmsIsIntentSupported(p, INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT);
    cmsCloseProfile(p);
    if (!describesPixels)
        return refused("it is a profile of class '" + signatureText(deviceClass) + "', which describes no pixels");
    if (space != cmsSigRgbData)
        return refused("it describes '" + signatureText(space) + "' colours, not RGB pixels");
    if (!convertible)
        return refused("it holds no conversion of its RGB colours");
    // Its tags are read only when a conversion is built: one damaged tag fails every conversion of the
    // picture's pixels. The profile is judged by building the ones the engine builds.
    std::string failed;
    if (!buildsConversions(m_profile, &failed))
        return refused("the colour engine builds no conversion from it (" + failed + ")");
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
