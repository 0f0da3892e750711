/*
 * Plays the host for a filter and an automation plug-in loaded from shared libraries, over one
 * document held in memory with a list of history names. A filter run copies the document into
 * padded buffers, leads the plug-in through its selectors and takes the pixels back only on
 * success. Played events either start such a run or change the document directly, and registered
 * notifiers hear of filter runs. A plug-in has to be loaded before a call that enters it.
 */
#include "TestImageEditor.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

extern SPBasicSuite g_testHostBasicSuite;

namespace {
// Lets code without an object pointer, such as plain C callbacks, find the editor. There is one
// slot, so one editor should exist at a time.
TestImageEditor* g_current = nullptr;

const char* const kFilterEventStringID = "com.zyx-labs.zox2.standalone.filter.ps";

// The reverse of ZYX_FOURCC, highest byte first: 0x496D6753 gives "ImgS".
std::string fourCC(uint32_t code)
{
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

OSErr advanceState()
{
    return noErr;  // the whole image is in the buffers from the start
}

void* openLibrary(const std::string& path, const char* entry, void** symbol, std::string& error)
{
    // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first
    // call. RTLD_LOCAL keeps one plug-in's symbols from serving another's lookups.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = dlerror();
        return nullptr;
    }
    *symbol = dlsym(library, entry);
    // A library without its entry point is closed again, so a non-null return means that both are
    // usable.
    if (!*symbol) {
        error = std::string("no entry point ") + entry;
        dlclose(library);
        return nullptr;
    }
    return library;
}
} // namespace

TestImageEditor::TestImageEditor()
{
    g_current = this;
}

TestImageEditor::~TestImageEditor()
{
    // No Shutdown is sent from here. A caller that wants it must call stopAutomation() first,
    // while the plug-in's code is still loaded.
    if (m_automationLibrary)
        dlclose(m_automationLibrary);
    if (m_filterLibrary)
        dlclose(m_filterLibrary);
    g_current = nullptr;
}

TestImageEditor* TestImageEditor::current()
{
    return g_current;
}

bool TestImageEditor::loadFilter(const std::string& path, std::string& error)
{
    void* symbol = nullptr;
    m_filterLibrary = openLibrary(path, "PluginMain", &symbol, error);
    // On failure the symbol is still null, so the entry point becomes null together with the
    // library.
    m_filterMain = reinterpret_cast<FilterPluginMain>(symbol);
    return m_filterLibrary != nullptr;
}

bool TestImageEditor::loadAutomation(const std::string& path, std::string& error)
{
    void* symbol = nullptr;
    m_automationLibrary = openLibrary(path, "AutoPluginMain", &symbol, error);
    m_automationMain = reinterpret_cast<AutomationPluginMain>(symbol);
    return m_automationLibrary != nullptr;
}

SPErr TestImageEditor::callAutomation(const char* caller, const char* selector)
{
    // The message lives on the stack for this one call; a plug-in has to copy the two pointers out
    // if it needs them later.
    SPMessageData message{&g_testHostBasicSuite, &automationPlugin};
    return m_automationMain(caller, selector, &message);
}

SPErr TestImageEditor::startAutomation()
{
    return callAutomation(kSPInterfaceCaller, kSPInterfaceStartupSelector);
}

SPErr TestImageEditor::stopAutomation()
{
    return callAutomation(kSPInterfaceCaller, kSPInterfaceShutdownSelector);
}

DescriptorTypeID TestImageEditor::typeIdFor(const std::string& stringId)
{
    for (const auto& [name, id] : m_stringIds) {
        if (name == stringId)
            return id;
    }
    // Numbers follow the order of first use: 0x7A000000, then 0x7A000001. Later requests for a
    // string find its entry, so its number stays the same.
    const DescriptorTypeID id = 0x7A000000u + static_cast<DescriptorTypeID>(m_stringIds.size());
    m_stringIds.emplace_back(stringId, id);
    return id;
}

DescriptorEventID TestImageEditor::filterEvent() const
{
    // The first lookup may add the string to the table, which is why constness is cast away.
    return const_cast<TestImageEditor*>(this)->typeIdFor(kFilterEventStringID);
}

int16_t TestImageEditor::aboutFilter()
{
    AboutRecord about{nullptr, &g_testHostBasicSuite, nullptr};
    int16_t result = 0;
    m_filterMain(filterSelectorAbout, reinterpret_cast<FilterRecord*>(&about), nullptr, &result);
    return result;
}

// Works on copies: pixels and history change only after Finish has succeeded, and an error before
// that returns at once without sending Finish.
int16_t TestImageEditor::runFilterCall(const HostDescriptor* parameters)
{
    // The buffers at the host's stride; a guard follows the output buffer so that a write past its
    // end shows even without a memory checker.
    constexpr size_t kGuard = 64;
    constexpr uint8_t kGuardByte = 0xA5;
    // At width 100 and depth 16 a row is 100 * 3 * 2 = 600 bytes, and a padding of 10 makes the
    // stride 610. The document is packed at row, the buffers at rowBytes; mixing the two would
    // skew the image.
    const size_t row = size_t(document.width) * 3 * size_t(document.depth / 8);
    const size_t rowBytes = row + size_t(rowPadding);
    const size_t height = size_t(document.height);
    std::vector<uint8_t> in(rowBytes * height, 0xEE), out(rowBytes * height + kGuard, 0xEE);
    for (size_t y = 0; y < height; ++y) {
        std::memcpy(&in[y * rowBytes], &document.pixels[y * row], row);
        // The output starts as a copy of the input, so pixels the plug-in leaves alone keep their
        // values.
        std::memcpy(&out[y * rowBytes], &document.pixels[y * row], row);
    }
    std::fill(out.end() - kGuard, out.end(), kGuardByte);
    HostHandleData icc{document.icc, false};
    // The handle gets its own copy of the parameters, so the caller's descriptor is not the one
    // exposed to the plug-in.
    HostDescriptorHandle descriptor{parameters ? *parameters : HostDescriptor()};
    PIDescriptorParameters descriptorParameters{0, 0, 0, parameters ? &descriptor : nullptr};
    BigDocumentStruct big{};
    big.imageSize32 = VPoint{document.height, document.width};
    FilterRecord record{};
    // Sizes above 32767 do not survive this cast; the full ones are in imageSize32.
    record.imageSize = Point{int16_t(document.height), int16_t(document.width)};
    record.planes = 3;
    record.depth = document.depth;
    record.inData = in.data();
    record.inRowBytes = int32_t(rowBytes);
    record.outData = out.data();
    record.outRowBytes = int32_t(rowBytes);
    record.iCCprofileData = document.icc.empty() ? nullptr : &icc;
    record.descriptorParameters = &descriptorParameters;
    record.documentInfo = &document.path;
    record.sSPBasic = &g_testHostBasicSuite;
    record.bigDocumentData = &big;
    record.advanceState = advanceState;

    int16_t result = noErr;
    for (int16_t selector : {filterSelectorParameters, filterSelectorPrepare, filterSelectorStart}) {
        m_filterMain(selector, &record, nullptr, &result);
        if (result != noErr)
            return result;
    }
    // The host's data loop: Continue until the plug-in asks for nothing more.
    for (int round = 0; round < 8 && (record.inRect.bottom > record.inRect.top || big.inRect32.bottom > big.inRect32.top); ++round) {
        // The plug-in ends the loop by emptying both the 16-bit and the 32-bit input rectangle;
        // eight rounds is the cap for one that does not.
        m_filterMain(filterSelectorContinue, &record, nullptr, &result);
        if (result != noErr)
            return result;
    }
    m_filterMain(filterSelectorFinish, &record, nullptr, &result);
    // Checked before Finish's result, so an overrun is noted even if Finish fails. The flag is
    // only ever set here, not cleared for the next run.
    if (!std::all_of(out.end() - kGuard, out.end(), [](uint8_t b) { return b == kGuardByte; }))
        outputOverrun = true;
    if (result != noErr)
        return result;
    for (size_t y = 0; y < height; ++y)
        std::memcpy(&document.pixels[y * row], &out[y * rowBytes], row);
    history.push_back("Zyx Orthix 2");
    return noErr;
}

int16_t TestImageEditor::runFilter()
{
    const int16_t result = runFilterCall(nullptr);
    if (result != noErr)
        return result;
    notify(filterEvent());
    return noErr;
}

void TestImageEditor::notify(DescriptorEventID event)
{
    // Iterates over a copy because a notifier may add or remove registrations while it runs. One
    // removed meanwhile is still called in this round.
    const std::vector<Notifier> notifiers = m_notifiers;
    for (const Notifier& notifier : notifiers) {
        if (notifier.event == event)
            notifier.proc(event, nullptr, 0, notifier.data);
    }
}

int16_t TestImageEditor::replayFilter(DescriptorEnumTypeID type, DescriptorEnumID value)
{
    HostDescriptor descriptor;
    descriptor.items[ZYX_FOURCC('Z', 'y', 'x', 'K')] = EnumValue{type, value};
    // The filter branch of play() returns a widened int16_t, so narrowing it again loses nothing.
    return static_cast<int16_t>(play(filterEvent(), &descriptor));
}

SPErr TestImageEditor::play(DescriptorEventID event, const HostDescriptor* descriptor)
{
    // Gives -1 for a missing key or a value of another kind, which the size check then rejects. It
    // reads the descriptor unchecked, so it may be called only after the null test below.
    auto number = [descriptor](uint32_t key) {
        const auto it = descriptor->items.find(key);
        return it == descriptor->items.end() || !std::holds_alternative<UnitFloat>(it->second)
                   ? -1
                   : int(std::get<UnitFloat>(it->second).value);
    };
    if (event == filterEvent()) {
        std::string marker;
        if (descriptor) {
            const auto it = descriptor->items.find(ZYX_FOURCC('Z', 'y', 'x', 'K'));
            if (it != descriptor->items.end() && std::holds_alternative<EnumValue>(it->second))
                marker = fourCC(std::get<EnumValue>(it->second).value);
        }
        // Logged before the run, so failed runs appear too; the other events are logged only once
        // their checks have passed. Without a marker the entry is "filter " with its trailing
        // space.
        playedEvents.push_back("filter " + marker);
        const int16_t result = runFilterCall(descriptor);
        if (result == noErr && notifyOnPlays)
            notify(event);
        return result;
    }
    if (!descriptor)
        return paramErr;
    if (event == ZYX_FOURCC('D', 'l', 't', ' ')) {
        const auto it = descriptor->items.find(ZYX_FOURCC('n', 'u', 'l', 'l'));
        if (it == descriptor->items.end())
            return paramErr;
        if (!std::holds_alternative<HostReference>(it->second))
            return paramErr;
        const HostReference& reference = std::get<HostReference>(it->second);
        // Only the first part of the reference is examined. The empty-history test also protects
        // pop_back() below, which drops the state's name and leaves the pixels as they are.
        if (reference.parts.empty() || reference.parts[0].desiredClass != ZYX_FOURCC('H', 's', 't', 'S')
            || reference.parts[0].key != ZYX_FOURCC('C', 'r', 'n', 'H') || history.empty())
            return paramErr;
        playedEvents.push_back("Dlt ");
        history.pop_back();
        return noErr;
    }
    if (event == ZYX_FOURCC('I', 'm', 'g', 'S') || event == ZYX_FOURCC('C', 'n', 'v', 'S')) {
        const int width = number(ZYX_FOURCC('W', 'd', 't', 'h'));
        const int height = number(ZYX_FOURCC('H', 'g', 'h', 't'));
        if (width <= 0 || height <= 0)
            return paramErr;
        // Refuses image resizing only, not canvas changes, and does so before anything is logged
        // or altered.
        if (refuseResize && event == ZYX_FOURCC('I', 'm', 'g', 'S'))
            return userCanceledErr;
        playedEvents.push_back(fourCC(event) + ' ' + std::to_string(width) + 'x' + std::to_string(height));
        resize(width, height);
        history.push_back(event == ZYX_FOURCC('I', 'm', 'g', 'S') ? "Image Size" : "Canvas Size");
        return noErr;
    }
    return paramErr;
}

void TestImageEditor::resize(int width, int height)
{
    const int bytes = 3 * document.depth / 8;
    std::vector<uint8_t> resized(size_t(width) * height * bytes);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Picks the nearest source pixel by integer division: going from width 4 to 2, column
            // 1 reads 1 * 4 / 2 = 2.
            const int sx = std::min(document.width - 1, x * document.width / width);
            const int sy = std::min(document.height - 1, y * document.height / height);
            std::memcpy(&resized[(size_t(y) * width + x) * bytes],
                        &document.pixels[(size_t(sy) * document.width + sx) * bytes], size_t(bytes));
        }
    }
    document.pixels.swap(resized);
    // Set only now, since the loop above still needs the old dimensions.
    document.width = width;
    document.height = height;
}

SPErr TestImageEditor::addNotify(DescriptorEventID event, PIActionNotifyProc notifier, void* data)
{
    // Duplicates are kept, so a notifier registered twice is called twice. The counter is not
    // lowered on removal.
    m_notifiers.push_back({event, notifier, data});
    ++notifierRegistrations;
    return kSPNoError;
}

SPErr TestImageEditor::removeNotify(DescriptorEventID event)
{
    // Removes every registration for the event, whichever notifier it names, and finding none
    // still counts as success.
    m_notifiers.erase(std::remove_if(m_notifiers.begin(), m_notifiers.end(),
                                     [event](const Notifier& n) { return n.event == event; }),
                      m_notifiers.end());
    return kSPNoError;
}

SPErr TestImageEditor::suspendHistory(PISuspendHistoryProc proc, void* data, const std::string& name)
{
    const size_t before = history.size();
    const SPErr result = proc(data);
    // Whatever the steps recorded becomes one state under the given name.
    if (history.size() > before) {
        // With 3 states before and 5 after, the list is cut to 3 and the name makes 4. Steps are
        // folded even when the callback reports an error, and a callback that records nothing
        // leaves no state.
        history.resize(before);
        history.push_back(name);
    }
    return result;
}
