// The suites the test editor hands its plug-ins, as plain C functions over the current editor.
#include "TestImageEditor.h"

#include <cstring>
#include <string>

namespace {

// Does not check current(), so the functions that come through here may run only while an editor
// exists.
TestImageEditor& editor()
{
    return *TestImageEditor::current();
}

// Handles.
void setHandleLock(Handle h, Boolean lock, char** address, Boolean* oldLock)
{
    // Read before the new state is stored, so that a caller can put the earlier lock state back
    // later.
    if (oldLock)
        *oldLock = h->locked;
    h->locked = lock;
    // The address points into the handle's own bytes. An unlock hands back null instead, so the
    // caller is left with no pointer to go on using.
    if (address)
        *address = lock ? h->bytes.data() : nullptr;
}
int32_t handleSize(Handle h)
{
    return static_cast<int32_t>(h->bytes.size());
}
void disposeHandle(Handle h)
{
    // Handles are made with new in getProperty and belong to the plug-in, which ends them here; an
    // address from setHandleLock dies with them.
    delete h;
}
const PSHandleSuite handleSuite{setHandleLock, handleSize, disposeHandle};

// Document properties.
OSErr getProperty(PIType signature, PIType key, int32_t, intptr_t* simple, Handle* complex)
{
    if (signature != ZYX_FOURCC('8', 'B', 'I', 'M'))
        return paramErr;
    if (key == ZYX_FOURCC('v', 'e', 'r', 's')) {
        // A negative version plays a host that cannot tell its version, and the plug-in sees an
        // error, not a number. Version 24.1.2 comes out as 24 * 65536 + 1 * 256 + 2 = 1573122.
        if (editor().version < 0 || !simple)
            return paramErr;
        *simple = static_cast<intptr_t>(editor().version);
        return noErr;
    }
    if (key == ZYX_FOURCC('x', 'm', 'p', 'd') && complex) {
        const std::string& xmp = editor().document.xmp;
        // A document without XMP answers as if the property did not exist, so no empty handle is
        // handed out. Otherwise the caller gets a copy of the text, without a terminating zero,
        // and must dispose of it.
        if (xmp.empty())
            return paramErr;
        *complex = new HostHandleData{std::vector<char>(xmp.begin(), xmp.end()), false};
        return noErr;
    }
    return paramErr;
}
const PSPropertySuite propertySuite{getProperty};

// Descriptors.
SPErr makeDescriptor(PIActionDescriptor* d)
{
    *d = new HostDescriptor;
    return kSPNoError;
}
SPErr freeDescriptor(PIActionDescriptor d)
{
    delete d;
    return kSPNoError;
}
SPErr handleToDescriptor(PIDescriptorHandle h, PIActionDescriptor* d)
{
    // A null handle means there are no parameters to read. Otherwise the descriptor is a copy: the
    // caller frees it with freeDescriptor and the handle keeps its own.
    if (!h)
        return paramErr;
    *d = new HostDescriptor(h->descriptor);
    return kSPNoError;
}
SPErr hasKey(PIActionDescriptor d, DescriptorKeyID key, Boolean* has)
{
    *has = d->items.count(key) ? 1 : 0;
    return kSPNoError;
}
SPErr getEnumerated(PIActionDescriptor d, DescriptorKeyID key, DescriptorEnumTypeID* type, DescriptorEnumID* value)
{
    const auto it = d->items.find(key);
    // A missing key and a value of another kind give the same error and leave both outputs
    // untouched. The kind is checked first because std::get would throw on a mismatch.
    if (it == d->items.end() || !std::holds_alternative<EnumValue>(it->second))
        return paramErr;
    *type = std::get<EnumValue>(it->second).type;
    *value = std::get<EnumValue>(it->second).value;
    return kSPNoError;
}
SPErr putEnumerated(PIActionDescriptor d, DescriptorKeyID key, DescriptorEnumTypeID type, DescriptorEnumID value)
{
    // Replaces an earlier value under the same key, even one of another kind; the other put
    // functions do the same.
    d->items[key] = EnumValue{type, value};
    return kSPNoError;
}
SPErr putUnitFloat(PIActionDescriptor d, DescriptorKeyID key, DescriptorUnitID unit, double value)
{
    d->items[key] = UnitFloat{unit, value};
    return kSPNoError;
}
SPErr putBoolean(PIActionDescriptor d, DescriptorKeyID key, Boolean value)
{
    // The comparison makes a real bool, which picks the variant's bool alternative; a Boolean of 2
    // is stored as true.
    d->items[key] = value != 0;
    return kSPNoError;
}
SPErr putReference(PIActionDescriptor d, DescriptorKeyID key, PIActionReference reference)
{
    // Stores a copy, so the caller still owns its reference and may free it straight after this
    // call.
    d->items[key] = *reference;
    return kSPNoError;
}
// Filled by position: the order here must follow the members of the suite structure.
const PSActionDescriptorProcs descriptorSuite{makeDescriptor, freeDescriptor, handleToDescriptor, hasKey,
                                              getEnumerated,  putEnumerated,  putUnitFloat,       putBoolean,
                                              putReference};

// References.
SPErr makeReference(PIActionReference* r)
{
    *r = new HostReference;
    return kSPNoError;
}
SPErr freeReference(PIActionReference r)
{
    delete r;
    return kSPNoError;
}
SPErr referenceEnumerated(PIActionReference r, DescriptorClassID desiredClass, DescriptorEnumTypeID type,
                          DescriptorEnumID value)
{
    // The zero fills the property key, which an enumerated reference does not use;
    // referenceProperty zeroes the two enum fields instead.
    r->parts.push_back({desiredClass, 0, type, value});
    return kSPNoError;
}
SPErr referenceProperty(PIActionReference r, DescriptorClassID desiredClass, DescriptorKeyID key)
{
    r->parts.push_back({desiredClass, key, 0, 0});
    return kSPNoError;
}
const PSActionReferenceProcs referenceSuite{makeReference, freeReference, referenceEnumerated, referenceProperty};

// Action control.
SPErr stringIdToTypeId(const char* stringId, DescriptorTypeID* id)
{
    *id = editor().typeIdFor(stringId);
    return kSPNoError;
}
SPErr playEvent(PIActionDescriptor* result, DescriptorEventID event, PIActionDescriptor descriptor,
                PIDialogPlayOptions options)
{
    // Only silent playing is accepted; other options fail before the event reaches the editor and
    // leave result unset.
    if (options != plugInDialogSilent)
        return paramErr;
    // The error is kept until the end, so a caller that passed a result pointer has a descriptor
    // to free even when the event failed.
    const SPErr error = editor().play(event, descriptor);
    // The host hands back a result descriptor that the caller frees.
    if (result)
        *result = new HostDescriptor;
    return error;
}
SPErr addNotify(SPPluginRef, DescriptorEventID event, PIActionNotifyProc notifier, void* data)
{
    return editor().addNotify(event, notifier, data);
}
SPErr removeNotify(SPPluginRef, DescriptorEventID event)
{
    return editor().removeNotify(event);
}
SPErr suspendHistory(PIActionReference document, PISuspendHistoryProc proc, void* data, ASZString name)
{
    // Only the first part of the reference is looked at, and it must name the document class. The
    // callback does not run when this check fails.
    if (!document || document->parts.empty() || document->parts[0].desiredClass != ZYX_FOURCC('D', 'c', 'm', 'n'))
        return paramErr;
    return editor().suspendHistory(proc, data, name ? name->text : std::string());
}
const PSActionControlProcs controlSuite{stringIdToTypeId, playEvent, addNotify, removeNotify, suspendHistory};

// UI hooks: the plug-in's name, a string the host keeps.
SPErr pluginName(SPPluginRef plugin, ASZString* name)
{
    // A single slot serves every call: the next call overwrites the text, and the caller must not
    // free the string.
    static HostString names[1];
    names[0].text = plugin ? plugin->name : std::string();
    *name = &names[0];
    return kSPNoError;
}
const PSUIHooksSuite uiHooksSuite{pluginName};

// Paths.
SPErr pathName(const void* fileSpec, char* path, int32_t maxLength)
{
    // The file specification is a pointer to std::string in this host, and the cast cannot verify
    // that.
    const auto* name = static_cast<const std::string*>(fileSpec);
    // maxLength counts the terminating zero: with 260, a name of 259 characters fits and one of
    // 260 is refused.
    if (!name || name->empty() || int32_t(name->size()) >= maxLength)
        return paramErr;
    std::memcpy(path, name->c_str(), name->size() + 1);
    return kSPNoError;
}
const PSGetPathSuite getPathSuite{pathName};

// Looks a suite up by the text of its name and ignores the version asked for. The suites are
// static, so the pointers stay valid and releaseSuite has nothing to undo. An unknown name leaves
// *suite unchanged.
SPErr acquireSuite(const char* name, int32_t, const void** suite)
{
    const struct
    {
        const char* name;
        const void* suite;
    } suites[] = {{kPSHandleSuite, &handleSuite},         {kPSPropertySuite, &propertySuite},
                  {kPSActionDescriptorSuite, &descriptorSuite}, {kPSActionReferenceSuite, &referenceSuite},
                  {kPSActionControlSuite, &controlSuite}, {kPSUIHooksSuite, &uiHooksSuite},
                  {kPSGetPathSuite, &getPathSuite}};
    for (const auto& known : suites) {
        if (std::strcmp(known.name, name) == 0) {
            *suite = known.suite;
            return kSPNoError;
        }
    }
    return kSPBadParameterError;
}
SPErr releaseSuite(const char*, int32_t)
{
    return kSPNoError;
}
Boolean isEqual(const char* a, const char* b)
{
    // Null equals nothing here, not even another null.
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

// Stands outside the unnamed namespace so that other files can link to it; plug-ins reach the
// suites above through its acquireSuite.
SPBasicSuite g_testHostBasicSuite{acquireSuite, releaseSuite, isEqual};
