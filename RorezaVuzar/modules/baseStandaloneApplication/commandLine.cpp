#include "commandLine.h"

#include "processExit.h"

#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"
#include "utilsDll/runOutputs.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QString kPrefix = QStringLiteral("--");
// The most a script file may hold: the program reads it whole, into one block of at most 2 GiB.
constexpr qint64 kMostScriptBytes = (qint64(2) << 30) - (qint64(1) << 20);
} // namespace

const QStringList& knownArgumentNames()
{
    static const QStringList names{
        QStringLiteral("batch-mode"),    QStringLiteral("select-preset"),
        QStringLiteral("session"),       QStringLiteral("process-image"),
        QStringLiteral("touch-image"),   QStringLiteral("save-image"),
        QStringLiteral("no-save-dialog"), QStringLiteral("plugin-name"),
        QStringLiteral("mkcrm"),         QStringLiteral("app-result-xml-file-path"),
        QStringLiteral("script"),        QString(),
        QStringLiteral("exit-code-file"), QStringLiteral("terminate-app"),
    };
    return names;
}

void parseCommandLineArguments(const QStringList& arguments, StringsMap& values, QStringList& freeArguments)
{
    bool nameExpected = true;
    QString pendingName;
    for (const QString& argument : arguments) {
        if (!nameExpected && !argument.startsWith(kPrefix)) {
            values.insert(pendingName, argument);
            nameExpected = true;
            continue;
        }
        // The first two characters go whether or not they are "--".
        const QString name = argument.mid(2);
        nameExpected = true;
        bool known = false;
        if (name.contains(QLatin1Char('='))) {
            const QStringList parts = name.split(QLatin1Char('='));
            if (knownArgumentNames().contains(parts.first())) {
                values.insert(parts.first(), parts.at(1));
                known = true;
            }
        } else if (knownArgumentNames().contains(name)) {
            pendingName = name;
            nameExpected = false;
            known = true;
        }
        if (!known) {
            ZYX_LOG('D', QStringLiteral("Unknown argument name: ") + argument);
            freeArguments.append(argument);
        }
    }
}

bool runsAScript(const QStringList& arguments)
{
    return !scriptArgument(arguments).isEmpty();
}

QString scriptArgument(const QStringList& arguments)
{
    StringsMap values;
    QStringList freeArguments;
    parseCommandLineArguments(arguments, values, freeArguments);
    return values.value(QStringLiteral("script"));
}

QString refusedScriptReason(const QStringList& arguments)
{
    StringsMap values;
    QStringList freeArguments;
    parseCommandLineArguments(arguments, values, freeArguments);
    if (!values.contains(QStringLiteral("script")))
        return QString();
    const QString script = values.value(QStringLiteral("script"));
    const auto refused = [&script](const char* why) {
        return QStringLiteral("cannot run the script %1: %2").arg(script, QLatin1String(why));
    };
    // Judged on what is opened, never waiting on a pipe; a link is followed (a link to nothing or a loop
    // of links names no file).
    QFile file;
    bool notAFile = false;
    if (!ZYX_zox2::openRegularFile(script, file, &notAFile)) {
        if (notAFile)
            return refused("it is not a regular file");
        return QFileInfo::exists(script) ? refused("it cannot be read") : refused("there is no such file");
    }
    // The script's text ends at its first NUL byte: a file that starts with one holds none.
    char first = 0;
    if (file.read(&first, 1) != 1 || first == 0)
        return refused("it holds no script");
    if (file.size() > kMostScriptBytes) {
        return QStringLiteral("cannot run the script %1: it holds %2 bytes, more than the %3 a script may have")
            .arg(script)
            .arg(file.size())
            .arg(kMostScriptBytes);
    }
    // What the run writes is never the script, and never waits for a reader.
    const ResultFilePaths outputs = resultFilePathsFromArguments(arguments);
    for (const auto& [what, path] : {std::make_pair("exit-code file", outputs.exitCode),
                                     std::make_pair("result XML file", outputs.resultXml)}) {
        const QString refusal = path.isEmpty() ? QString() : ZYX_zox2::outputNameRefusal(path);
        if (!refusal.isEmpty())
            return QStringLiteral("cannot run the script %1: its %2 %3").arg(script, QLatin1String(what), refusal);
    }
    // Two answers at one name would leave the host the last one written, of whichever kind.
    if (ZYX_zox2::sameOutput(outputs.exitCode, outputs.resultXml)) {
        return QStringLiteral("cannot run the script %1: its exit-code file and its result XML file are one file, %2")
            .arg(script, outputs.exitCode);
    }
    return QString();
}
