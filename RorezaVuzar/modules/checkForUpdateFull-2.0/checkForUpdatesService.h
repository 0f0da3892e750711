#pragma once
// Our check-for-updates web service (SOAP 1.1): the operations FindUpdateWithNotes (the
// application's own update check) and FindUpdate (the calibration database check). Each answer
// carries a result text, "NoError" when a newer version exists, with "newVersion" and
// "downloadURL" (and "releaseNotesB64" for FindUpdateWithNotes).
//
// The address contacted is the setting "CheckForUpdate/ServiceAddress" (scheme, host and optional
// port), by default our update host over HTTPS; the operations' namespace always names the
// service's own host, wherever it is contacted.

#include <QString>

class CSoapHttpTransport;
class CSoapRequest;

namespace CheckForUpdatesService {

extern const char* const kPath;            // "/CheckForUpdates/WSCheckForUpdates.asmx"
extern const char* const kServiceHost;     // the host the namespace names
extern const char* const kAddressKey;      // "ServiceAddress" in the group "CheckForUpdate"
extern const char* const kResultNoError;   // "NoError"
extern const char* const kResultNoUpdate;  // "NoUpdateFound"

// Where requests go: the setting, or the built-in address when it is absent or empty.
QString serviceAddress();
QString namespaceUri();
// The namespace, "/" and the operation.
QString soapAction(const QString& operation);

CSoapRequest findUpdateWithNotes(const QString& locale, const QString& product, const QString& platform,
                                 const QString& version);
CSoapRequest findUpdate(const QString& product, const QString& platform, const QString& version);

// Points the transport at the service with the operation's SOAPAction and submits the request.
void submit(CSoapHttpTransport& transport, const CSoapRequest& request);

} // namespace CheckForUpdatesService
