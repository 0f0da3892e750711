/*
 * Writes the collected lenses out as one JSON module file each and as an SQLite database that
 * lists them, then looks cameras and lenses up in that database to count what is found. The lens
 * identifier joins the parts: it names the file, stands in the Module table and is what the
 * counting searches for among the matches. Rows are numbered by position in the camera and lens
 * lists plus one, so those lists must not change while the database is written. The counting reads
 * both results back, so it comes after the two writers.
 */
#include "moduleWriter.h"

#include <ZyxFramework/CalibrationDatabase.h>
#include <ZyxFramework/Exif.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

// Module.body is null for a lens that fits any camera. The REFERENCES clauses describe the links,
// but SQLite does not enforce them by default, so the writer has to get the numbers right itself.
// The index spares a full scan when a module is looked up by name.
const char kSchema[] =
    "CREATE TABLE Metadata(id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
    "CREATE TABLE Maker(id INTEGER PRIMARY KEY, name TEXT);"
    "CREATE TABLE Body(id INTEGER PRIMARY KEY, maker INTEGER REFERENCES Maker(id), model TEXT, identifier TEXT);"
    "CREATE TABLE Module(id INTEGER PRIMARY KEY, cid TEXT, body INTEGER REFERENCES Body(id), name TEXT,"
    " fmin REAL, fmax REAL, amin REAL, amax REAL, lens_id INTEGER, lens_name TEXT, bridge INTEGER,"
    " raw_only INTEGER, rgb_only INTEGER);"
    "CREATE INDEX ModuleName ON Module(name);";

// The version of the built-in database.
const char kVersion[] = "10.0.0.1";

// Writes only the coefficients its model uses: a, b and c for ptlens, k1 for poly3, k1 and k2 for
// poly5. Any other model would be written like poly3, but the reader lets only these three
// through.
QJsonObject distortionJson(const DistortionEntry& d)
{
    QJsonObject o{{QStringLiteral("focal"), d.focal}, {QStringLiteral("model"), d.model}};
    if (d.model == QLatin1String("ptlens")) {
        o.insert(QStringLiteral("a"), d.a);
        o.insert(QStringLiteral("b"), d.b);
        o.insert(QStringLiteral("c"), d.c);
    } else {
        o.insert(QStringLiteral("k1"), d.k1);
        if (d.model == QLatin1String("poly5"))
            o.insert(QStringLiteral("k2"), d.k2);
    }
    return o;
}

// "C248576a_000" gives "C248576a".
QString cidOf(const QString& identifier)
{
    return identifier.left(identifier.indexOf(QLatin1Char('_')));
}

// Owns a prepared statement for as long as its scope lasts. It must end before the connection is
// closed, because sqlite3_close refuses while statements remain, and it must not be copied, as
// each copy would finalize the same statement.
struct Statement
{
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    void text(int i, const QString& value)
    {
        const QByteArray bytes = value.toUtf8();
        // The bytes die when this method returns, so SQLite is told to take its own copy.
        // Parameters are numbered from 1.
        sqlite3_bind_text(st, i, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    }
    // An insert gives no rows, so SQLITE_DONE is its only success. Reset and clearing prepare the
    // statement for the next row: new values can be bound only after a reset, and a parameter then
    // left out is null instead of keeping the previous row's value.
    bool run()
    {
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return ok;
    }
    sqlite3_stmt* st = nullptr;
};

} // namespace

bool writeModules(const LensDatabase& database, const QString& folder, QString* error)
{
    // Clears out modules of lenses that are no longer in the package. Everything else in the
    // folder goes too, subfolders included, so it must be a folder used for nothing but modules.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create ") + folder;
        return false;
    }
    for (const Lens& lens : database.lenses) {
        QJsonArray distortion;
        for (const DistortionEntry& d : lens.distortion)
            distortion.append(distortionJson(d));
        // Only a built-in lens names a camera maker, its own. The model stays empty in both cases,
        // but the keys are always written.
        QJsonObject camera{{QStringLiteral("maker"), lens.fixed ? lens.maker : QString()},
                           {QStringLiteral("model"), QString()}};
        QJsonObject lensJson{{QStringLiteral("maker"), lens.maker},
                             {QStringLiteral("model"), lens.model},
                             {QStringLiteral("cropFactor"), lens.cropFactor},
                             {QStringLiteral("aspectRatio"), lens.aspectRatio}};
        // QJsonObject keeps its keys sorted, so the same lens gives the same text whatever the
        // order of insertion here.
        const QJsonObject module{{QStringLiteral("format"), QStringLiteral("zyx-calibration-module")},
                                 {QStringLiteral("version"), 1},
                                 {QStringLiteral("id"), lens.identifier},
                                 {QStringLiteral("camera"), camera},
                                 {QStringLiteral("lens"), lensJson},
                                 {QStringLiteral("normalization"), QStringLiteral("shortSide")},
                                 {QStringLiteral("distortion"), distortion}};
        // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure
        // leaves no half-written module under the final name. Modules written before the failure
        // stay.
        QSaveFile file(folder + QLatin1Char('/') + lens.identifier + QStringLiteral(".caf"));
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(module).toJson()) < 0 || !file.commit()) {
            *error = QStringLiteral("cannot write ") + file.fileName();
            return false;
        }
    }
    return true;
}

bool writeDatabase(const LensDatabase& database, const QString& output, QString* error)
{
    const QString path = output + QStringLiteral("/CAFList100.db");
    // The database grows under another name and takes the final one only when complete, so a
    // failed run leaves the previous database as it was. A leftover from such a run is removed
    // first, because its tables would make CREATE TABLE fail.
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(temporary).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        *error = QStringLiteral("cannot create ") + temporary;
        return false;
    }
    // The journal can be done without because a failed file is never put in place. Its mode has to
    // be set before BEGIN, as SQLite does not change it inside a transaction. The single
    // transaction spares a commit per row.
    bool ok = sqlite3_exec(db, "PRAGMA journal_mode=OFF; BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    {
        // The statements below live in this block so that they are finalized before the connection
        // is closed.
        Statement metadata(db, "INSERT INTO Metadata(key, value) VALUES('Version', ?1)");
        metadata.text(1, QString::fromLatin1(kVersion));
        ok = ok && metadata.run();

        // Makers and bodies: every camera of the package, so that its EXIF data find it.
        QStringList makers;
        // The comparison is exact, so spellings that differ only in case get a row each.
        for (const Camera& camera : database.cameras)
            if (!makers.contains(camera.maker))
                makers.append(camera.maker);
        Statement maker(db, "INSERT INTO Maker(id, name) VALUES(?1, ?2)");
        for (int i = 0; i < makers.size(); ++i) {
            sqlite3_bind_int(maker.st, 1, i + 1);
            maker.text(2, makers.at(i));
            ok = ok && maker.run();
        }
        Statement body(db, "INSERT INTO Body(id, maker, model, identifier) VALUES(?1, ?2, ?3, ?4)");
        for (int i = 0; i < database.cameras.size(); ++i) {
            const Camera& camera = database.cameras.at(i);
            // The body id is the camera's index plus one; the module rows below compute the same
            // number instead of looking it up.
            sqlite3_bind_int(body.st, 1, i + 1);
            // indexOf() always finds the maker, since the list was made from these same cameras,
            // so the result is never 0.
            sqlite3_bind_int(body.st, 2, makers.indexOf(camera.maker) + 1);
            // The model column takes the name meant for display, the identifier column the name
            // the camera writes into its EXIF data.
            body.text(3, camera.displayName);
            body.text(4, camera.model);
            ok = ok && body.run();
        }

        // Modules: a lens's fits any camera; a built-in lens's fits the cameras it is built into.
        Statement module(db, "INSERT INTO Module(cid, body, name, fmin, fmax, amin, amax, lens_id, lens_name,"
                             " bridge, raw_only, rgb_only) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 0, 0)");
        for (int i = 0; i < database.lenses.size(); ++i) {
            const Lens& lens = database.lenses.at(i);
            // A built-in lens gets one row per camera that has one of its mounts: the camera at
            // index 4 gives body 5. If no camera has one, the lens has a module file but no row.
            // Any other lens gets a single row, marked by 0, which is no valid id because they
            // start at 1.
            QVector<int> bodies;
            for (int b = 0; lens.fixed && b < database.cameras.size(); ++b)
                if (lens.mounts.contains(database.cameras.at(b).mount))
                    bodies.append(b + 1);
            if (!lens.fixed)
                bodies.append(0);
            for (int b : bodies) {
                module.text(1, cidOf(lens.identifier));
                // The marker 0 is stored as null, so it never looks like a reference to a body.
                if (b > 0)
                    sqlite3_bind_int(module.st, 2, b);
                else
                    sqlite3_bind_null(module.st, 2);
                module.text(3, lens.identifier);
                sqlite3_bind_double(module.st, 4, lens.fmin);
                sqlite3_bind_double(module.st, 5, lens.fmax);
                sqlite3_bind_double(module.st, 6, lens.amin);
                sqlite3_bind_double(module.st, 7, lens.amax);
                // The number belongs to the lens and not to the row, so all rows of a built-in
                // lens carry the same one.
                sqlite3_bind_int(module.st, 8, i + 1);
                module.text(9, lens.model);
                sqlite3_bind_int(module.st, 10, lens.fixed ? 1 : 0);
                ok = ok && module.run();
            }
        }
    }
    // VACUUM cannot run inside a transaction, so it follows COMMIT. It rebuilds the file without
    // unused pages.
    ok = ok && sqlite3_exec(db, "COMMIT; VACUUM;", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The error text belongs to the connection and has to be fetched before closing it.
    if (!ok)
        *error = QStringLiteral("cannot write the database: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    if (!ok)
        return false;
    // QFile::rename does not overwrite, so the old database must go first. If the renaming then
    // fails, the finished one is still there under its temporary name.
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        *error = QStringLiteral("cannot rename ") + temporary;
        return false;
    }
    return true;
}

QString countMatchable(const LensDatabase& database, const QString& output, const QString& modulesFolder)
{
    Zyx::CAFList list;
    // Loads the finished file, so the counts below come from the lookup in Zyx::CAFList and not
    // from the lists in memory.
    list.LoadDB(QFile::encodeName(output + QStringLiteral("/CAFList100.db")).toStdString());
    // The module found, and found alone (the program applies it without asking which lens it was).
    struct Found
    {
        bool module = false;
        bool alone = false;
    };
    // Describes a photograph by the EXIF values a camera would write and asks for the modules that
    // fit. The lens name is left unset when empty, so that a built-in lens is searched by camera
    // and focal length alone. Finding other modules but not the expected one counts as not found.
    auto match = [&list](const QString& maker, const QString& model, const QString& lensName, double focal,
                         const QString& identifier) {
        Zyx::Exif exif;
        exif.SetValue(Zyx::Exif::kMetaDataMakerKey, Zyx::Value(maker.toStdString()));
        exif.SetValue(Zyx::Exif::kMetaDataModelKey, Zyx::Value(model.toStdString()));
        if (!lensName.isEmpty())
            exif.SetValue(Zyx::Exif::kMetaDataLensModelKey, Zyx::Value(lensName.toStdString()));
        exif.SetValue(Zyx::Exif::kMetaDataFocalLengthKey, Zyx::Value(focal));
        std::vector<std::string> ids;
        list.GetMatchingModules(exif, ids);
        Found found;
        found.module = std::find(ids.begin(), ids.end(), identifier.toStdString()) != ids.end();
        found.alone = found.module && ids.size() == 1;
        return found;
    };
    auto finds = [&match](const QString& maker, const QString& model, const QString& lensName, double focal,
                          const QString& identifier) { return match(maker, model, lensName, focal, identifier).module; };
    // The path must be composed just as writeModules does it.
    auto installed = [&modulesFolder](const Lens& lens) {
        return QFile::exists(modulesFolder + QLatin1Char('/') + lens.identifier + QStringLiteral(".caf"));
    };
    // A camera of a lens's mount, to write the EXIF data with.
    auto cameraFor = [&database](const Lens& lens) -> const Camera* {
        // Takes the first camera in list order. The pointer leads into the database's own list,
        // which stays unchanged during the counting.
        for (const Camera& camera : database.cameras)
            if (lens.mounts.contains(camera.mount))
                return &camera;
        return nullptr;
    };
    int lensesFound = 0;
    QStringList missed;
    for (const Lens& lens : database.lenses) {
        const Camera* camera = cameraFor(lens);
        // Without a camera of its mount the lens is tried with its own maker and an empty camera
        // model.
        const QString maker = camera ? camera->maker : lens.maker;
        const QString model = camera ? camera->model : QString();
        // The middle entry: index 2 of five, index 1 of two. The list is never empty, because the
        // reader drops lenses without distortion data.
        const double focal = lens.distortion.at(lens.distortion.size() / 2).focal;
        // A lens built into a camera is found through the camera; any other through its name.
        if (finds(maker, model, lens.fixed ? QString() : lens.model, focal, lens.identifier))
            ++lensesFound;
        else
            missed.append(lens.model);
    }
    int camerasFound = 0, camerasWithLens = 0;
    for (const Camera& camera : database.cameras) {
        const Lens* lens = nullptr;
        // The first lens with the camera's mount is taken, and after that only a built-in one
        // replaces it. So a built-in lens wins over an interchangeable one, and the last of
        // several built-in ones is used.
        for (const Lens& candidate : database.lenses)
            if (candidate.mounts.contains(camera.mount) && (!lens || candidate.fixed))
                lens = &candidate;
        // Cameras without any calibrated lens are left out of both counts, so camerasFound never
        // exceeds camerasWithLens.
        if (!lens)
            continue;
        ++camerasWithLens;
        const double focal = lens->distortion.first().focal;
        if (finds(camera.maker, camera.model, lens->fixed ? QString() : lens->model, focal, lens->identifier))
            ++camerasFound;
    }
    // Every camera with every calibrated lens of its mount (or built into it), at a calibrated focal
    // length of the lens: what a photograph of that pair gets without any download.
    int pairs = 0, pairsFound = 0, pairsInstalled = 0, pairsAlone = 0;
    for (const Lens& lens : database.lenses) {
        // Depends on the lens alone, so the file is looked for once and not for every camera.
        const bool moduleInstalled = installed(lens);
        const double focal = lens.distortion.at(lens.distortion.size() / 2).focal;
        for (const Camera& camera : database.cameras) {
            if (!lens.mounts.contains(camera.mount))
                continue;
            ++pairs;
            const Found found = match(camera.maker, camera.model, lens.fixed ? QString() : lens.model, focal,
                                      lens.identifier);
            // Each count narrows the one before: pairsInstalled needs a match and a module file,
            // pairsAlone also that nothing else matched. With 10 pairs, 9 matched and 8 of those
            // installed, pairsAlone is at most 8.
            pairsFound += found.module ? 1 : 0;
            pairsInstalled += found.module && moduleInstalled ? 1 : 0;
            pairsAlone += found.alone && moduleInstalled ? 1 : 0;
        }
    }
    QString text;
    text += QStringLiteral("lens entries in the package: %1 (%2 without distortion data, %3 not rectilinear, "
                           "%4 repeated for another sensor)\n")
                .arg(database.lensesInPackage)
                .arg(database.lensesWithoutDistortion)
                .arg(database.lensesNotRectilinear)
                .arg(database.duplicateLenses);
    text += QStringLiteral("lens modules: %1, matchable by their EXIF data: %2\n")
                .arg(database.lenses.size())
                .arg(lensesFound);
    text += QStringLiteral("cameras in the package: %1, with a calibrated lens of their mount: %2, matchable: %3\n")
                .arg(database.cameras.size())
                .arg(camerasWithLens)
                .arg(camerasFound);
    text += QStringLiteral("camera and lens pairs of the package (a lens on each camera of its mount): %1, matched by the "
                           "database: %2, corrected offline with the installed modules: %3 (%4 with no choice to make, "
                           "the others after choosing among the lenses the EXIF data fit)\n")
                .arg(pairs)
                .arg(pairsFound)
                .arg(pairsInstalled)
                .arg(pairsAlone);
    // The names are appended and not passed through arg(), so a percent sign in a lens name has no
    // effect. They come from the first pass, which tries each lens once.
    for (const QString& lens : missed)
        text += QStringLiteral("not matched: ") + lens + QLatin1Char('\n');
    QFile file(output + QStringLiteral("/matchable.txt"));
    // A report that cannot be written is not treated as an error; the caller still gets the text
    // to print.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
    return text;
}
