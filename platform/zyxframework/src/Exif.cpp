#include "ZyxFramework/Exif.h"

#include "ZyxFramework/ColorSpace.h"

struct ZYXExifRecord {
    Zyx::FileFormat format = -1;
};

namespace Zyx {

struct Exif::Impl {
    ZYXExifRecord record;
    Dictionary values;
    ColorSpace* icc = nullptr;
};

Exif::Exif() : m_impl(new Impl) {}
Exif::Exif(const Exif& other) : Object(), m_impl(new Impl(*other.m_impl)) { Object::Retain(m_impl->icc); }
Exif& Exif::operator=(const Exif& other)
{
    if (this != &other) {
        Object::Retain(other.m_impl->icc);
        Object::Release(m_impl->icc);
        *m_impl = *other.m_impl;
    }
    return *this;
}
Exif::~Exif() { Object::Release(m_impl->icc); }
bool Exif::Load(const std::string&, FileFormat, const Dictionary&, ImageStatus*) { return false; }
Value Exif::GetValue(const std::string& key) const { return m_impl->values.GetValueForKey(key); }
bool Exif::SetValue(const std::string& key, const Value& value)
{
    m_impl->values.SetValueForKey(key, value);
    return true;
}
Dictionary Exif::GetValues() const { return m_impl->values; }
bool Exif::IsEmpty() const { return m_impl->values.IsEmpty(); }
ColorSpace* Exif::GetICCProfileCopy() const
{
    Object::Retain(m_impl->icc);
    return m_impl->icc;
}
void Exif::SetICCProfile(ColorSpace* profile)
{
    Object::Retain(profile);
    Object::Release(m_impl->icc);
    m_impl->icc = profile;
}
bool Exif::HasICCProfile() const { return m_impl->icc != nullptr; }
std::string Exif::GetXMPPacket() const { return std::string(); }
bool Exif::SetXMPPacket(const std::string&) { return false; }
bool Exif::HasMakerNote() const { return false; }
FileFormat Exif::GetSourceFileFormat() const { return m_impl->record.format; }
const ZYXExifRecord* Exif::GetRecord() const { return &m_impl->record; }

} // namespace Zyx

bool ZYXExif_IsRaw(const ZYXExifRecord* record) { return record && record->format >= 2; }
bool ZYXExif_IsSRaw(const ZYXExifRecord*) { return false; }
bool ZYXExif_IsCRaw(const ZYXExifRecord*) { return false; }
