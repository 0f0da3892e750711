#pragma once
// Reference counting shared by the framework's heap objects (images, EXIF, colour spaces, pixel data).
//
// A new object starts with one reference owned by its creator. Retain adds one, the last Release
// deletes the object. Both are thread-safe. The static forms accept null and do nothing then.
// To hold an object in a smart pointer use ObjectReleaser as the deleter:
//   std::shared_ptr<Zyx::PixelData> p(Zyx::PixelData::Create(...), Zyx::ObjectReleaser());

#include <atomic>

namespace Zyx {

class Object {
public:
    Object() = default;
    Object(const Object&) : m_refCount(1) {}
    Object& operator=(const Object&) { return *this; }  // the count belongs to the instance
    virtual ~Object() = default;

    void Retain() const { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int RetainCount() const { return m_refCount.load(std::memory_order_acquire); }

    static void Retain(const Object* object)
    {
        if (object)
            object->Retain();
    }
    static void Release(const Object* object)
    {
        if (object)
            object->Release();
    }

private:
    mutable std::atomic<int> m_refCount{1};
};

// Deleter for std::shared_ptr / boost::shared_ptr holding a framework object.
struct ObjectReleaser {
    void operator()(const Object* object) const { Object::Release(object); }
};

} // namespace Zyx
