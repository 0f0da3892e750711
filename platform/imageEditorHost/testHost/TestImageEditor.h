#pragma once
// A small image editor that hosts our filter and automation plug-ins for the tests: one RGB
// document (8 or 16 bits per channel), its history, and the events the plug-ins play. One editor
// at a time: the suites it hands out are plain C functions.
#include "hostActions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TestImageEditor
{
public:
    struct Document
    {
        int width = 0;
        int height = 0;
        int depth = 8;  // bits per channel
        std::vector<uint8_t> pixels;  // interleaved RGB, rows packed
        std::vector<char> icc;
        std::string xmp;
        std::string path;
    };

    TestImageEditor();
    ~TestImageEditor();
    TestImageEditor(const TestImageEditor&) = delete;
    TestImageEditor& operator=(const TestImageEditor&) = delete;

    Document document;
    // Names of the history states, oldest first.
    std::vector<std::string> history;
    // The events played by plug-ins, in order: "Dlt ", "ImgS 120x80", "filter SetI", "CnvS 10x10".
    std::vector<std::string> playedEvents;
    // Host version as the "vers" property packs it (major << 16 | minor << 8 | fix); negative: unknown.
    int64_t version = (24 << 16) | (1 << 8) | 2;
    // Calls of AddNotify that registered a notifier.
    int notifierRegistrations = 0;

    // Host behaviours the plug-ins must survive: the image-size event refused, rows padded with this
    // many bytes (row bytes larger than the width needs), notifiers told of events that plug-ins
    // play as well as of the user's runs.
    bool refuseResize = false;
    int rowPadding = 0;
    bool notifyOnPlays = false;
    // Set when a plug-in wrote past the end of the output buffer the host gave it.
    bool outputOverrun = false;

    // Loads the plug-ins; false with the reason when a library or entry point is missing.
    bool loadFilter(const std::string& path, std::string& error);
    bool loadAutomation(const std::string& path, std::string& error);
    // The host's start-up and shut-down calls of the automation plug-in.
    SPErr startAutomation();
    SPErr stopAutomation();
    SPErr callAutomation(const char* caller, const char* selector);

    // The user runs the filter from the menu: its result code, after which the host notifies the
    // automation plug-in when the run succeeded.
    int16_t runFilter();
    // The filter's About.
    int16_t aboutFilter();
    // Plays the filter's event with a descriptor holding the marker key (a replay).
    int16_t replayFilter(DescriptorEnumTypeID type, DescriptorEnumID value);
    // The filter's event identifier in this host.
    DescriptorEventID filterEvent() const;

    // Used by the suites.
    static TestImageEditor* current();
    DescriptorTypeID typeIdFor(const std::string& stringId);
    SPErr play(DescriptorEventID event, const HostDescriptor* descriptor);
    SPErr addNotify(DescriptorEventID event, PIActionNotifyProc notifier, void* data);
    SPErr removeNotify(DescriptorEventID event);
    SPErr suspendHistory(PISuspendHistoryProc proc, void* data, const std::string& name);
    HostPlugin automationPlugin{"Zyx Orthix 2 Automation"};

private:
    int16_t runFilterCall(const HostDescriptor* parameters);
    void notify(DescriptorEventID event);
    void resize(int width, int height);

    void* m_filterLibrary = nullptr;
    void* m_automationLibrary = nullptr;
    FilterPluginMain m_filterMain = nullptr;
    AutomationPluginMain m_automationMain = nullptr;
    std::vector<std::pair<std::string, DescriptorTypeID>> m_stringIds;
    struct Notifier
    {
        DescriptorEventID event;
        PIActionNotifyProc proc;
        void* data;
    };
    std::vector<Notifier> m_notifiers;
};
