/*
 * Sets out the binary contract between a host and two kinds of plug-in: integer types, result
 * codes, records and tables of function pointers. A filter is entered repeatedly with a selector
 * and one FilterRecord, through whose fields the two sides exchange buffers and requests. An
 * automation plug-in is entered with a caller string, a selector string and a message. Either way
 * the plug-in is given an SPBasicSuite pointer, which it asks for further tables by name and
 * version. Member order, widths and signatures are the layout itself, so both sides must be built
 * against the same declarations.
 */
#ifndef ZYX_IMAGE_EDITOR_HOST_PLUGIN_INTERFACE_H
#define ZYX_IMAGE_EDITOR_HOST_PLUGIN_INTERFACE_H
/* The image editor's plug-in interface as our plug-ins use it: the filter record and its selectors,
   the basic suite through which every other suite is acquired, and the suites of handles,
   properties, action descriptors and references, action control, UI hooks and document paths.
   Plain C, so that a host written in any language can load the plug-ins. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int16_t OSErr;
/* Wider than OSErr because it also carries four-character codes: kSPBadParameterError, 0x5061726d,
   would lose its upper half in 16 bits. */
typedef int32_t SPErr;
typedef uint8_t Boolean;
/* These identifiers are aliases of one integer type, so the compiler does not notice a key passed
   where a type or a class is expected. */
typedef uint32_t DescriptorKeyID;
typedef uint32_t DescriptorTypeID;
typedef uint32_t DescriptorEnumTypeID;
typedef uint32_t DescriptorEnumID;
typedef uint32_t DescriptorClassID;
typedef uint32_t DescriptorEventID;
typedef uint32_t DescriptorUnitID;
typedef uint32_t PIType;
typedef int32_t Fixed;

/* Result codes. */
enum {
    /* Zero is success and the failures are negative. Each value fits the int16_t through which a
       filter reports its result. */
    noErr = 0,
    paramErr = -50,
    controlErr = -17,
    ioErr = -36,
    userCanceledErr = -128
};
#define kSPNoError 0
/* 'Parm' */
#define kSPBadParameterError ((SPErr)0x5061726d)

/* Four-character codes as the host spells them, e.g. ZYX_FOURCC('Z','y','x','K'). */
#define ZYX_FOURCC(a, b, c, d) \
    (((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | ((uint32_t)(uint8_t)(c) << 8) | (uint32_t)(uint8_t)(d))

/* Filter selectors. */
enum {
    /* The test host sends Parameters, Prepare and Start, then Continue while the plug-in still
       requests input, then Finish. About stands apart, since it arrives with an AboutRecord
       instead of a FilterRecord. */
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5
};

/* Pointers to structs left undefined here: a plug-in can only hand them back to the suites, and
   the host is free to choose their contents. The distinct tags let the compiler reject a reference
   passed as a descriptor. */
typedef struct HostHandleData* Handle;
typedef struct HostDescriptor* PIActionDescriptor;
typedef struct HostReference* PIActionReference;
typedef struct HostDescriptorHandle* PIDescriptorHandle;
typedef struct HostString* ASZString;
typedef struct HostPlugin* SPPluginRef;

typedef struct { int16_t top, left, bottom, right; } Rect;
typedef struct { int32_t top, left, bottom, right; } VRect;
/* The vertical value comes first, so an image 600 wide and 400 high is {400, 600}. */
typedef struct { int16_t v, h; } Point;
typedef struct { int32_t v, h; } VPoint;

typedef struct SPBasicSuite {
    /* The table comes back untyped; the caller must cast it to the struct that belongs to the
       requested name and version. */
    SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    SPErr (*ReleaseSuite)(const char* name, int32_t version);
    Boolean (*IsEqual)(const char* token1, const char* token2);
} SPBasicSuite;

/* Holds 32-bit counterparts of the record's 16-bit sizes and rectangles. A width of 40000 does not
   fit an int16_t, whose limit is 32767, but fits here. */
typedef struct BigDocumentStruct {
    int32_t PluginUsing32BitCoordinates;
    VPoint imageSize32;
    VRect filterRect32;
    VRect inRect32;
    VRect outRect32;
    VRect maskRect32;
    VPoint wholeSize32;
} BigDocumentStruct;

typedef Boolean (*TestAbortProc)(void);
typedef OSErr (*AdvanceStateProc)(void);

typedef struct PIDescriptorParameters {
    int16_t descriptorID;
    int16_t playInfo;
    int16_t recordInfo;
    /* Null in the test host when the filter runs without recorded parameters, so check it before
       asking for a descriptor. */
    PIDescriptorHandle descriptor;
} PIDescriptorParameters;

typedef struct FilterRecord {
    Point imageSize;
    int16_t planes;
    Rect filterRect;
    Rect inRect;
    int16_t inLoPlane;
    int16_t inHiPlane;
    Rect outRect;
    int16_t outLoPlane;
    int16_t outHiPlane;
    Rect maskRect;
    void* inData;
    /* Distance in bytes from one row to the next, which may exceed the pixel data: row y starts at
       y * inRowBytes. The output has its own stride in outRowBytes. */
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    void* maskData;
    int32_t inputPadding;
    int32_t outputPadding;
    int32_t maskPadding;
    Fixed inputRate;
    Fixed maskRate;
    /* Bits per channel: at 16, a pixel of three planes takes 6 bytes. */
    int32_t depth;
    Handle iCCprofileData;
    int32_t iCCprofileSize;
    PIDescriptorParameters* descriptorParameters;
    const void* documentInfo; /* the document's file, for the path suite */
    SPBasicSuite* sSPBasic;
    BigDocumentStruct* bigDocumentData;
    AdvanceStateProc advanceState;
    TestAbortProc abortProc;
} FilterRecord;

/* Passed through the same pointer parameter as FilterRecord, but laid out differently. The entry
   point must look at the selector before it reads a field, because sSPBasic sits at another
   offset. */
typedef struct AboutRecord {
    void* platformData;
    SPBasicSuite* sSPBasic;
    void* plugInRef;
} AboutRecord;

/* Handles. */
#define kPSHandleSuite "Photoshop Handle Suite for Plug-ins"
#define kPSHandleSuiteVersion 2
typedef struct PSHandleSuite {
    void (*SetPIHandleLock)(Handle h, Boolean lock, char** address, Boolean* oldLock);
    int32_t (*GetSize)(Handle h);
    void (*Dispose)(Handle h);
} PSHandleSuite;

/* Document properties; simple ones arrive as a number, complex ones as a handle the caller owns. */
#define kPSPropertySuite "Photoshop Property Suite for Plug-ins"
#define kPSPropertySuiteVersion 1
typedef struct PSPropertySuite {
    OSErr (*GetPropertyProc)(PIType signature, PIType key, int32_t index, intptr_t* simpleProperty,
                             Handle* complexProperty);
} PSPropertySuite;

/* Action descriptors. */
#define kPSActionDescriptorSuite "Photoshop Action Descriptor Suite for Plug-ins"
#define kPSActionDescriptorSuiteVersion 2
typedef struct PSActionDescriptorProcs {
    SPErr (*Make)(PIActionDescriptor* descriptor);
    SPErr (*Free)(PIActionDescriptor descriptor);
    SPErr (*HandleToDescriptor)(PIDescriptorHandle handle, PIActionDescriptor* descriptor);
    SPErr (*HasKey)(PIActionDescriptor descriptor, DescriptorKeyID key, Boolean* hasKey);
    SPErr (*GetEnumerated)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorEnumTypeID* type,
                           DescriptorEnumID* value);
    SPErr (*PutEnumerated)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorEnumTypeID type,
                           DescriptorEnumID value);
    /* The unit travels with the number. The test host reads image sizes in this form and drops the
       fraction, so 1200.9 becomes 1200. */
    SPErr (*PutUnitFloat)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorUnitID unit, double value);
    SPErr (*PutBoolean)(PIActionDescriptor descriptor, DescriptorKeyID key, Boolean value);
    SPErr (*PutReference)(PIActionDescriptor descriptor, DescriptorKeyID key, PIActionReference reference);
} PSActionDescriptorProcs;

/* Action references. */
#define kPSActionReferenceSuite "Photoshop Action Reference Suite for Plug-ins"
#define kPSActionReferenceSuiteVersion 2
typedef struct PSActionReferenceProcs {
    SPErr (*Make)(PIActionReference* reference);
    SPErr (*Free)(PIActionReference reference);
    SPErr (*PutEnumerated)(PIActionReference reference, DescriptorClassID desiredClass, DescriptorEnumTypeID type,
                           DescriptorEnumID value);
    SPErr (*PutProperty)(PIActionReference reference, DescriptorClassID desiredClass, DescriptorKeyID key);
} PSActionReferenceProcs;

/* Action control: playing events, notifiers, one history state around several steps. */
#define kPSActionControlSuite "Photoshop Action Control Suite for Plug-ins"
#define kPSActionControlSuiteVersion 2
enum { plugInDialogDontDisplay = 0, plugInDialogDisplay = 1, plugInDialogSilent = 2 };
typedef int32_t PIDialogPlayOptions;
/* The data pointer is the one given at registration. The test host passes a null descriptor, so a
   notifier must not rely on having one. */
typedef void (*PIActionNotifyProc)(DescriptorEventID event, PIActionDescriptor descriptor, int32_t options,
                                   void* data);
typedef SPErr (*PISuspendHistoryProc)(void* data);
typedef struct PSActionControlProcs {
    SPErr (*StringIDToTypeID)(const char* stringID, DescriptorTypeID* typeID);
    SPErr (*Play)(PIActionDescriptor* result, DescriptorEventID event, PIActionDescriptor descriptor,
                  PIDialogPlayOptions options);
    SPErr (*AddNotify)(SPPluginRef plugin, DescriptorEventID event, PIActionNotifyProc notifier, void* data);
    /* Takes no notifier, so a registration is identified by plug-in and event alone. */
    SPErr (*RemoveNotify)(SPPluginRef plugin, DescriptorEventID event);
    SPErr (*SuspendHistory)(PIActionReference document, PISuspendHistoryProc proc, void* data, ASZString name);
} PSActionControlProcs;

/* UI hooks: what the host calls this plug-in. */
#define kPSUIHooksSuite "Photoshop UIHooks Suite for Plug-ins"
#define kPSUIHooksSuiteVersion 4
typedef struct PSUIHooksSuite {
    SPErr (*GetPluginName)(SPPluginRef plugin, ASZString* name);
} PSUIHooksSuite;

/* The document's file as a path. */
#define kPSGetPathSuite "Photoshop GetPath Suite for Plug-ins"
#define kPSGetPathSuiteVersion 1
typedef struct PSGetPathSuite {
    SPErr (*GetPathName)(const void* fileSpec, char* path, int32_t maxLength);
} PSGetPathSuite;

/* The message an automation plug-in's entry point receives. */
typedef struct SPMessageData {
    SPBasicSuite* basic;
    SPPluginRef self;
} SPMessageData;

/* Callers and selectors are text, to be compared by content, as with IsEqual; equal strings in two
   binaries have different addresses. */
#define kSPInterfaceCaller "SP Interface"
#define kSPInterfaceAboutSelector "About"
#define kSPInterfaceStartupSelector "Startup"
#define kSPInterfaceShutdownSelector "Shutdown"
#define kPSPhotoshopCaller "PS Photoshop"
#define kPSDoIt "DoIt"

/* Entry points of the two kinds of plug-in. */
typedef void (*FilterPluginMain)(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
typedef SPErr (*AutomationPluginMain)(const char* caller, const char* selector, void* message);

#ifdef __cplusplus
}
#endif
#endif
