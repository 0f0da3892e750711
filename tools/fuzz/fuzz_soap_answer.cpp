// Fuzz target: the reader of the web services' SOAP answers. Whatever the bytes, it answers with a
// response or a fault that says why; a fault always has its text.

#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "soapHttpTransport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    bool ok = false;
    const CSoapResponse response = CSoapResponse::fromXml(xml, &ok);
    if (!ok && (!response.isFault() || response.faultString().isEmpty()))
        __builtin_trap();
    for (const char* name : {"faultstring", "newVersion", "downloadURL", "releaseNotesB64", "FindUpdateResult"})
        response.valueText(QLatin1String(name)).size();
    return 0;
}
