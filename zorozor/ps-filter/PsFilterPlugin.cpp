// The filter's user run hands the whole document to the program and changes nothing; the replayed
// run (started by the automation plug-in with the marker key) copies the result into the document.
#include "PsFilterPlugin.h"

#include "PsFilterTable.h"
#include "qtSideLibrary.h"

#include <cstring>
#include <vector>

// Both globals are set from the host's record at the start of each PluginMain call and not reset
// at its end, so they are good only while a call runs.
FilterRecord* gFilterRecord = nullptr;
SPBasicSuite* sSPBasic = nullptr;

namespace {

// The code for everything the filter itself refuses. PluginMain passes on the low 16 bits, so the
// host receives 0x6172, which is 24946.
constexpr int kFbar = 0x66626172;
// Key, type and value must match what the automation plug-in puts into the event in playFilter.
const DescriptorKeyID keyZyx = ZYX_FOURCC('Z', 'y', 'x', 'K');
const DescriptorEnumTypeID typeZyx = ZYX_FOURCC('Z', 'y', 'A', 'F');
const DescriptorEnumID valueSetImage = ZYX_FOURCC('S', 'e', 't', 'I');

// Suites are acquired when a call first needs them and released when the call ends.
struct Suites
{
    const PSActionDescriptorProcs* descriptor = nullptr;
    const PSHandleSuite* handle = nullptr;
    const PSPropertySuite* property = nullptr;
} g_suites;

template <class Suite>
const Suite* acquire(const char* name, int32_t version, const Suite*& slot)
{
    return acquireSuite(sSPBasic, name, version, slot, kFbar);
}

// PluginMain calls this after its catch blocks, so suites go back to the host after a failure too.
void releaseSuites()
{
    if (sSPBasic) {
        if (g_suites.descriptor)
            sSPBasic->ReleaseSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion);
        if (g_suites.handle)
            sSPBasic->ReleaseSuite(kPSHandleSuite, kPSHandleSuiteVersion);
        if (g_suites.property)
            sSPBasic->ReleaseSuite(kPSPropertySuite, kPSPropertySuiteVersion);
    }
    g_suites = Suites();
}

// Turns a host error into the exception that start() answers by unloading the library and
// PluginMain by reporting the code.
void check(SPErr error)
{
    if (error != kSPNoError)
        throw PluginFailure{error};
}

// Empty rectangles tell the host that no more image data is wanted, which ends its round of
// continue calls. Both forms are emptied, because the host reads the 32-bit one once the flag is
// set.
void emptyRects(FilterRecord* record)
{
    record->inRect = record->outRect = record->maskRect = Rect{0, 0, 0, 0};
    if (BigDocumentStruct* big = record->bigDocumentData) {
        big->PluginUsing32BitCoordinates = 1;
        big->inRect32 = big->outRect32 = big->maskRect32 = VRect{0, 0, 0, 0};
    }
}

void requestWholeImage(FilterRecord* record)
{
    // Rect runs top, left, bottom, right, so the height (v) comes before the width (h).
    record->inRect = Rect{0, 0, record->imageSize.v, record->imageSize.h};
    record->outRect = record->maskRect = record->inRect;
    if (BigDocumentStruct* big = record->bigDocumentData) {
        // With this flag the host goes by the 32-bit rectangles, which also hold sizes beyond the
        // 16-bit range.
        big->PluginUsing32BitCoordinates = 1;
        big->wholeSize32 = big->imageSize32;
        big->inRect32 = VRect{0, 0, big->imageSize32.v, big->imageSize32.h};
        big->outRect32 = big->filterRect32 = big->maskRect32 = big->inRect32;
    }
    record->inLoPlane = record->outLoPlane = 0;
    // Planes 0 to 2 are asked for together, so the three channels arrive interleaved, as
    // packedRowBytes counts them.
    record->inHiPlane = record->outHiPlane = 2;
    record->inputPadding = record->outputPadding = record->maskPadding = 0;
    record->inputRate = record->maskRate = 1;
}

// Width and height of a rectangle the host filled, in its 32-bit form when the host offers one.
struct Area
{
    int32_t width;
    int32_t height;
};

Area inArea(const FilterRecord* record)
{
    // The same test as in requestWholeImage, so the size is read from the form the request was
    // made in.
    if (const BigDocumentStruct* big = record->bigDocumentData)
        return {big->inRect32.right - big->inRect32.left, big->inRect32.bottom - big->inRect32.top};
    return {record->inRect.right - record->inRect.left, record->inRect.bottom - record->inRect.top};
}

Area outArea(const FilterRecord* record)
{
    if (const BigDocumentStruct* big = record->bigDocumentData)
        return {big->outRect32.right - big->outRect32.left, big->outRect32.bottom - big->outRect32.top};
    return {record->outRect.right - record->outRect.left, record->outRect.bottom - record->outRect.top};
}

// Bytes of one packed row of interleaved RGB; 0 for an empty or impossible geometry.
size_t packedRowBytes(const Area& area, int32_t depth)
{
    // For example, 100 pixels at 16 bits give 100 * 3 * 2 = 600 bytes. A depth of 32 gives 0,
    // which both runs treat as a refusal.
    if (area.width <= 0 || area.height <= 0 || (depth != 8 && depth != 16))
        return 0;
    return size_t(area.width) * 3 * size_t(depth / 8);
}

// Text of a complex property; empty when the host cannot give it.
std::string readTextProperty(PIType key)
{
    const PSPropertySuite* properties = acquire(kPSPropertySuite, kPSPropertySuiteVersion, g_suites.property);
    const PSHandleSuite* handles = acquire(kPSHandleSuite, kPSHandleSuiteVersion, g_suites.handle);
    Handle text = nullptr;
    intptr_t simple = 0;
    if (properties->GetPropertyProc(ZYX_FOURCC('8', 'B', 'I', 'M'), key, 0, &simple, &text) != noErr || !text)
        return {};
    char* address = nullptr;
    Boolean oldLock = 0;
    // The address holds only while the handle is locked, so the text is copied before the old lock
    // state is put back.
    handles->SetPIHandleLock(text, 1, &address, &oldLock);
    std::string value = address ? std::string(address, static_cast<size_t>(handles->GetSize(text))) : std::string();
    handles->SetPIHandleLock(text, oldLock, &address, &oldLock);
    // The handle of a complex property belongs to the caller, who has to dispose of it.
    handles->Dispose(text);
    return value;
}

std::string hostVersion()
{
    const PSPropertySuite* properties = acquire(kPSPropertySuite, kPSPropertySuiteVersion, g_suites.property);
    intptr_t value = 0;
    if (properties->GetPropertyProc(ZYX_FOURCC('8', 'B', 'I', 'M'), ZYX_FOURCC('v', 'e', 'r', 's'), 0, &value,
                                    nullptr) != noErr)
        return {};
    // The major number sits above bit 16, with one byte each for the two others: 0x00180201 gives
    // "24.2.1".
    return std::to_string((value >> 16) & 0xFFFF) + '.' + std::to_string((value >> 8) & 0xFF) + '.'
           + std::to_string(value & 0xFF);
}

// The replayed run: copies the result into the document. Returns with the library loaded only when
// the replay is not for us.
int16_t replay(ZyxPSFilterPluginParam* table, FilterRecord* record)
{
    if (!table->canFilterStart())
        return noErr;
    const PSActionDescriptorProcs* descriptors =
        acquire(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion, g_suites.descriptor);
    PIActionDescriptor descriptor = nullptr;
    if (!record->descriptorParameters)
        throw PluginFailure{kFbar};
    // This makes a new descriptor out of the host's handle, and it is ours to free.
    check(descriptors->HandleToDescriptor(record->descriptorParameters->descriptor, &descriptor));
    Boolean hasKey = 0;
    check(descriptors->HasKey(descriptor, keyZyx, &hasKey));
    if (!hasKey)
        throw PluginFailure{kFbar};
    DescriptorEnumTypeID type = 0;
    DescriptorEnumID value = 0;
    check(descriptors->GetEnumerated(descriptor, keyZyx, &type, &value));
    descriptors->Free(descriptor);
    // Another type means the event is not ours and ends without an error; our type with an unknown
    // value is a failure, for which start() unloads the library.
    if (type != typeZyx)
        return noErr;
    if (value != valueSetImage)
        throw PluginFailure{kFbar};
    // The object comes from an earlier user run and is there only because that run left the
    // library loaded.
    CPhotoshopPluginApplication* application = table->getPhotoshopPluginApplication();
    if (!application)
        throw PluginFailure{kFbar};
    table->logDebugStr("CPhotoshopPluginApplication created in filter plug-in for setting image data to PS");
    int size = 0;
    const char* pixels = table->getImageData(*application, size);
    if (!pixels || size <= 0)
        throw PluginFailure{kFbar};
    // The result goes into the rectangle the host gave, row by row at the host's stride; a result
    // of any other size (a resize the host refused) is not copied at all.
    const Area area = outArea(record);
    const size_t row = packedRowBytes(area, record->depth);
    // At 200 by 100 pixels and 8 bits a row is 600 bytes, so the result must be exactly 60000
    // bytes. The host's stride may be larger, say 608, but not smaller. The sign is tested before
    // the cast, since a negative stride would turn into a huge size_t.
    if (!record->outData || row == 0 || size_t(size) != row * size_t(area.height) || record->outRowBytes < 0
        || size_t(record->outRowBytes) < row) {
        table->logDebugStr("The result does not fit the document: nothing set");
        throw PluginFailure{kFbar};
    }
    auto* out = static_cast<char*>(record->outData);
    // The two sides advance differently: with a stride of 608 and rows of 600 bytes, row 2 goes
    // from offset 1200 to offset 1216.
    for (int32_t y = 0; y < area.height; ++y)
        std::memcpy(out + size_t(y) * size_t(record->outRowBytes), pixels + size_t(y) * row, row);
    table->logDebugStr("Image data set to PS in Filter plug-in");
    // The pixels are let go only after the copy, and the unload comes last because no table entry
    // may be called after it.
    table->deleteImageData(*application);
    deleteZyxPSFilterPluginParam();
    return noErr;
}

// The user's run: the whole editing happens inside this call.
int16_t userRun(ZyxPSFilterPluginParam* table, FilterRecord* record)
{
    // The Qt side takes packed rows: rows the host pads are packed first.
    const Area area = inArea(record);
    const size_t row = packedRowBytes(area, record->depth);
    // The input must cover the whole document in one piece; imageSize.h is its width and
    // imageSize.v its height.
    if (!record->inData || row == 0 || area.width != record->imageSize.h || area.height != record->imageSize.v
        || record->inRowBytes < 0 || size_t(record->inRowBytes) < row)
        throw PluginFailure{kFbar};
    char* picture = static_cast<char*>(record->inData);
    // Declared out here because picture may point into it until doStart has returned.
    std::vector<char> packed;
    // A width of 101 at 8 bits needs 303 bytes; if the host strides 304, each row is copied
    // without its last byte.
    if (size_t(record->inRowBytes) != row) {
        packed.resize(row * size_t(area.height));
        for (int32_t y = 0; y < area.height; ++y)
            std::memcpy(packed.data() + size_t(y) * row, picture + size_t(y) * size_t(record->inRowBytes), row);
        picture = packed.data();
    }
    char* icc = nullptr;
    int32_t iccSize = 0;
    Boolean oldLock = 0;
    const PSHandleSuite* handles = nullptr;
    // The profile stays locked until the object has been created, since icc points into the
    // handle. Without a profile the call gets null and size 0.
    if (record->iCCprofileData) {
        handles = acquire(kPSHandleSuite, kPSHandleSuiteVersion, g_suites.handle);
        handles->SetPIHandleLock(record->iCCprofileData, 1, &icc, &oldLock);
        iccSize = handles->GetSize(record->iCCprofileData);
    }
    const std::string xmp = readTextProperty(ZYX_FOURCC('x', 'm', 'p', 'd'));
    const std::string path = retrieveImageFileNameFromPhotoshop(record);
    const std::string version = hostVersion();
    CPhotoshopPluginApplication* application = table->createPhotoshopPluginApplication(
        record->imageSize.h, record->imageSize.v, record->depth, picture, iccSize, icc,
        xmp, nullptr, 0, true, path, version);
    // The old lock state is restored before the null test below, so a failed creation does not
    // leave the profile locked.
    if (handles) {
        char* address = nullptr;
        Boolean ignored = 0;
        handles->SetPIHandleLock(record->iCCprofileData, oldLock, &address, &ignored);
    }
    if (!application)
        throw PluginFailure{kFbar};
    table->logDebugStr("CPhotoshopPluginApplication created in filter plug-in for starting Standalone app");
    const int32_t result = table->doStart(application);
    if (result != noErr) {
        // Nothing waits for a replay: the object goes before the library is unloaded.
        table->deletePhotoshopPluginApplication();
        throw PluginFailure{result};
    }
    return noErr;  // the library stays loaded: the result waits there for the replay
}

int16_t start(FilterRecord* record)
{
    requestWholeImage(record);
    // Makes the host fill the buffers for the rectangles just requested, so it has to come after
    // requestWholeImage and before either run reads the record.
    if (record->advanceState)
        check(record->advanceState());
    ZyxPSFilterPluginParam* table = getZyxPSFilterPluginParam();
    // A library that cannot be loaded has been logged already, so the host is given no error for
    // it.
    if (!table)
        return noErr;
    try {
        return table->isAutomationStarted() ? replay(table, record) : userRun(table, record);
    } catch (const PluginFailure&) {
        // A failed run leaves no library behind; the next call loads it afresh.
        deleteZyxPSFilterPluginParam();
        throw;
    }
}

} // namespace

std::string retrieveImageFileNameFromPhotoshop(FilterRecord* record)
{
    if (!sSPBasic || !record)
        return {};
    const void* suite = nullptr;
    // This suite is not kept in g_suites, so it is released below and not by releaseSuites.
    if (sSPBasic->AcquireSuite(kPSGetPathSuite, kPSGetPathSuiteVersion, &suite) != kSPNoError || !suite)
        return {};
    // The host is told of one byte less than the zero-filled buffer has, so the last byte stays
    // zero and ends the text.
    std::vector<char> buffer(32767, '\0');
    std::string path;
    // Our hosts hand out the path as the file system spells it: nothing to convert.
    if (static_cast<const PSGetPathSuite*>(suite)->GetPathName(record->documentInfo, buffer.data(),
                                                               static_cast<int32_t>(buffer.size() - 1)) == kSPNoError)
        path = buffer.data();
    sSPBasic->ReleaseSuite(kPSGetPathSuite, kPSGetPathSuiteVersion);
    return path;
}

void PluginMain(int16_t selector, FilterRecord* record, intptr_t*, int16_t* result)
{
    int16_t code = noErr;
    try {
        gFilterRecord = record;
        // The about call passes an AboutRecord instead of a FilterRecord, so the basic suite has
        // to be read through that type.
        if (selector == filterSelectorAbout)
            sSPBasic = record ? reinterpret_cast<AboutRecord*>(record)->sSPBasic : nullptr;
        else
            sSPBasic = record ? record->sSPBasic : nullptr;
        switch (selector) {
        case filterSelectorAbout:
            if (ZyxPSFilterPluginParam* table = getZyxPSFilterPluginParam()) {
                table->doAbout();
                deleteZyxPSFilterPluginParam();
            }
            break;
        case filterSelectorContinue:
            emptyRects(record);
            break;
        case filterSelectorStart:
            code = start(record);
            break;
        default:
            break;
        }
    } catch (const PluginFailure& failure) {
        // The host takes a 16-bit result: a small code such as -128 survives the cut, a larger one
        // keeps only its low half.
        code = static_cast<int16_t>(failure.code & 0xFFFF);
    } catch (...) {
        // No exception may leave this function, since the host calls it through a C interface.
        code = static_cast<int16_t>(kFbar & 0xFFFF);
    }
    releaseSuites();
    if (result)
        *result = code;
}
