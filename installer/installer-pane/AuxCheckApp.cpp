/*
 * Decides whether an installation step may go on while certain programs are running. The ticked
 * states are tested first and can end the call at once. After that the list of running
 * applications is walked once, with one modal question for each match. A refusal stops the walk,
 * but programs confirmed earlier have already been signalled.
 */
#include "AuxCheckApp.h"

#include <ZyxInstaller/RunningApplications.h>

#include <QMessageBox>
#include <QPushButton>

#include <csignal>
#include <sys/types.h>

namespace {

bool anyTicked(const QMap<QString, bool>& ticked, const QStringList& identifiers)
{
    for (const QString& id : identifiers) {
        if (ticked.value(id, false))
            return true;
    }
    return false;
}

// An empty name or bundle identifier matches nothing, so a caller can pass either one alone. Both
// comparisons take the whole string and ignore case.
bool matches(const RunningApplication& app, const QString& name, const QString& bundleIdentifier)
{
    if (!name.isEmpty() && app.name.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    return !bundleIdentifier.isEmpty() && app.bundleIdentifier.compare(bundleIdentifier, Qt::CaseInsensitive) == 0;
}

} // namespace

bool AuxCheckApp(const QMap<QString, bool>* tickedStates, const QStringList* identifiers,
                 const QString* applicationName, const QString* bundleIdentifier, const QString* confirmText,
                 const QString* refuseText, const QString* informativeFormat)
{
    if (tickedStates && !anyTicked(*tickedStates, identifiers ? *identifiers : QStringList()))
        return true;
    const QString name = applicationName ? *applicationName : QString();
    const QString bundle = bundleIdentifier ? *bundleIdentifier : QString();
    for (const RunningApplication& app : RunningApplications::all()) {
        if (app.name.isEmpty() || !matches(app, name, bundle))
            continue;
        QMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setInformativeText(informativeFormat ? informativeFormat->arg(app.name) : app.name);
        QPushButton* confirm = box.addButton(confirmText ? *confirmText : QString(), QMessageBox::AcceptRole);
        box.addButton(refuseText ? *refuseText : QString(), QMessageBox::RejectRole);
        box.setDefaultButton(confirm);
        box.exec();
        if (box.clickedButton() != confirm)
            return false;
        // kill() takes 0 and negative numbers as process groups, so only a positive pid reaches a
        // single program.
        if (app.pid > 0)
            ::kill(static_cast<pid_t>(app.pid), SIGTERM);
    }
    return true;
}
