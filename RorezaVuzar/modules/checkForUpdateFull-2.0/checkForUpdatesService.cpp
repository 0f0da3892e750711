/*
 * Composes SOAP requests and starts them on a transport the caller owns. A caller builds a request
 * with one of the find functions and passes it to submit; the answer arrives later through the
 * transport, not as a return value.
 */
#include "checkForUpdatesService.h"

#include "soapHttpTransport.h"

#include "utilsDll/settings.h"

namespace CheckForUpdatesService {

const char* const kPath = "/CheckForUpdates/WSCheckForUpdates.asmx";
const char* const kServiceHost = "updates.zyxlabs.com";
const char* const kAddressKey = "ServiceAddress";
const char* const kResultNoError = "NoError";
const char* const kResultNoUpdate = "NoUpdateFound";

// Reads the settings on each call, so a changed address applies to the next submit. A value of
// spaces alone counts as empty.
QString serviceAddress()
{
    ZYX_zox2::CSettings settings;
    settings.beginGroup(QStringLiteral("CheckForUpdate"));
    const QString address = settings.value(QLatin1String(kAddressKey)).toString().trimmed();
    return address.isEmpty() ? QStringLiteral("https://") + QLatin1String(kServiceHost) : address;
}

// An identifier, not an address to contact: it keeps http even though requests go over https by
// default.
QString namespaceUri()
{
    return QStringLiteral("http://") + QLatin1String(kServiceHost) + QStringLiteral("/CheckForUpdates");
}

QString soapAction(const QString& operation)
{
    return namespaceUri() + QLatin1Char('/') + operation;
}

CSoapRequest findUpdateWithNotes(const QString& locale, const QString& product, const QString& platform,
                                 const QString& version)
{
    CSoapRequest request(QStringLiteral("FindUpdateWithNotes"), namespaceUri());
    request.addArgument(QStringLiteral("locale"), locale);
    request.addArgument(QStringLiteral("product"), product);
    request.addArgument(QStringLiteral("platform"), platform);
    request.addArgument(QStringLiteral("version"), version);
    return request;
}

CSoapRequest findUpdate(const QString& product, const QString& platform, const QString& version)
{
    CSoapRequest request(QStringLiteral("FindUpdate"), namespaceUri());
    request.addArgument(QStringLiteral("product"), product);
    request.addArgument(QStringLiteral("platform"), platform);
    request.addArgument(QStringLiteral("version"), version);
    return request;
}

// The action is derived from the request's own method name, so header and body name the same
// operation. Host and action are set first because submitRequest starts the exchange.
void submit(CSoapHttpTransport& transport, const CSoapRequest& request)
{
    transport.setHost(serviceAddress());
    transport.setAction(soapAction(request.method()));
    transport.submitRequest(request, QLatin1String(kPath));
}

} // namespace CheckForUpdatesService
