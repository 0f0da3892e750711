#pragma once
// Asks the user to close a running program before the installation goes on.
#include <QMap>
#include <QString>
#include <QStringList>

// With ticked states given, asks only when one of the identifiers is ticked. Each running program
// whose name (or else bundle identifier) matches is named in a question; a yes sends it SIGTERM
// (without waiting), a no returns false at once.
extern "C" Q_DECL_EXPORT bool AuxCheckApp(const QMap<QString, bool>* tickedStates, const QStringList* identifiers,
                                          const QString* applicationName, const QString* bundleIdentifier,
                                          const QString* confirmText, const QString* refuseText,
                                          const QString* informativeFormat);
