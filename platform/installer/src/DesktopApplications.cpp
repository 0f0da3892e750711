/*
 * Turns desktop entry files into DesktopApplication records, reading the disk afresh on each
 * search. all() walks the folders in order and passes each file to read(), query() filters that
 * list, and find() takes the first match, so folder order and then file name decide which entry
 * wins. Within read(), the Exec line goes through execProgram and then resolveProgram, and the
 * result decides whether the entry opens.
 */
#include "ZyxInstaller/DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// First word of an Exec line, with the desktop entry quoting rules (double quotes, backslash).
QString execProgram(const QString& exec)
{
    // For example, "/opt/My App/run" %U, quotes included, gives /opt/My App/run: the quotes are
    // dropped, the blank inside them is kept, and the blank after them ends the word.
    QString program;
    bool quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('\\') && quoted && i + 1 < exec.size()) {
            // Takes the next character as it is, so an escaped quote does not end the quoted part.
            program += exec.at(++i);
        } else if (c.isSpace() && !quoted) {
            // Blanks before the first word are skipped.
            if (!program.isEmpty())
                break;
        } else {
            program += c;
        }
    }
    return program;
}

QString resolveProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    if (QFileInfo(program).isAbsolute()) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.canonicalFilePath() : QString();
    }
    const QString found = QStandardPaths::findExecutable(program);
    // Symbolic links are followed, so a /usr/bin/app that links to /opt/app/app makes /opt/app the
    // bundle folder.
    return found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
}

} // namespace

namespace DesktopApplications {

QStringList folders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

std::optional<DesktopApplication> read(const QString& entryPath)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    bool inEntry = false;
    bool seenEntry = false;
    QHash<QString, QString> keys;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group, such as a desktop action with its own Name and Exec, switches
            // reading off until the main group returns.
            inEntry = line == QLatin1String("[Desktop Entry]");
            seenEntry = seenEntry || inEntry;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!inEntry || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The first value of a repeated key stays. Name[de] is a key of its own and does not
        // replace Name.
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    if (!seenEntry || keys.value(QStringLiteral("Type")) != QLatin1String("Application")
        || keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;

    DesktopApplication app;
    app.entryPath = entryPath;
    // Only the last suffix is cut: org.example.app.desktop gives org.example.app.
    app.desktopId = QFileInfo(entryPath).completeBaseName();
    app.name = keys.value(QStringLiteral("Name"));
    // The file name steps in only when the key is absent; a key present with no value gives an
    // empty identifier, which query() never matches.
    app.bundleIdentifier = keys.value(QStringLiteral("X-BundleIdentifier"), app.desktopId);
    app.executable = resolveProgram(execProgram(keys.value(QStringLiteral("Exec"))));
    if (!app.executable.isEmpty())
        app.bundlePath = QFileInfo(app.executable).absolutePath();
    app.bundleVersion = keys.value(QStringLiteral("X-BundleVersion"));
    app.shortVersion = keys.value(QStringLiteral("X-BundleShortVersion"));
    return app;
}

QList<DesktopApplication> all()
{
    QList<DesktopApplication> apps;
    for (const QString& folder : folders()) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            if (const auto app = read(dir.filePath(name)))
                apps.append(*app);
        }
    }
    return apps;
}

std::optional<DesktopApplication> find(const QString& bundleIdentifier)
{
    const auto matches = query(bundleIdentifier);
    if (matches.isEmpty())
        return std::nullopt;
    return matches.first();
}

QList<DesktopApplication> query(const QString& bundleIdentifier)
{
    QList<DesktopApplication> matches;
    // An empty identifier matches nothing, which also spares the search of the folders.
    if (bundleIdentifier.isEmpty())
        return matches;
    for (const DesktopApplication& app : all()) {
        if (app.bundleIdentifier == bundleIdentifier)
            matches.append(app);
    }
    return matches;
}

} // namespace DesktopApplications
