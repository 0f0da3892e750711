#include "ZyxFramework/CalibrationDatabase.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LensName.h"
#include "ZyxFramework/Logging.h"

namespace Zyx {

namespace {

std::string lowerTrimmed(const std::string& s)
{
    return LensName::simplified(s);
}

std::string columnText(sqlite3_stmt* st, int i)
{
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

// The work one query may do before it is stopped: the module database's own queries need a small
// part of it, a crafted file (an endless query hidden in the schema) cannot hold the program.
constexpr int kProgressPeriod = 1000;          // virtual-machine steps between two calls
constexpr long kMaxProgressCalls = 200000;     // 200 million steps
thread_local long t_progressCalls = 0;

int stopEndlessWork(void*)
{
    return ++t_progressCalls > kMaxProgressCalls ? 1 : 0;
}

// Every query goes through here: its budget starts afresh.
int prepare(sqlite3* db, const char* sql, sqlite3_stmt** st)
{
    t_progressCalls = 0;
    return sqlite3_prepare_v2(db, sql, -1, st, nullptr);
}

constexpr off_t kMaxDatabaseBytes = off_t(CAFList::kMaxFileBytes);

// The file's bytes in memory SQLite owns (to be freed with sqlite3_free), or nullptr. SQLite opens by
// path and would wait on a named pipe for ever: the file is opened without waiting and read only when
// its descriptor is a regular file's, so a pipe or device put at the name is refused whenever it came.
unsigned char* readDatabaseFile(const std::string& path, sqlite3_int64* size)
{
    struct stat info;
    // A device is not even opened: opening some has effects of their own.
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return nullptr;
    int fd = -1;
    if (S_ISREG(info.st_mode)) {
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
    }
    const char* refused = nullptr;
    if (fd < 0 && S_ISREG(info.st_mode))
        refused = "it cannot be read";
    else if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        refused = "it is no file";
    else if (info.st_size <= 0 || info.st_size > kMaxDatabaseBytes)
        refused = "its size is out of bounds";
    if (refused) {
        Log("CAFList", kLogLevelWarning, "%s is no module database: %s", path.c_str(), refused);
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(info.st_size)));
    sqlite3_int64 done = 0;
    while (bytes && done < info.st_size) {
        const ssize_t got = ::read(fd, bytes + done, size_t(info.st_size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    ::close(fd);
    if (!bytes || done != info.st_size) {
        sqlite3_free(bytes);
        return nullptr;
    }
    *size = done;
    return bytes;
}

// Module databases come from a server: opened read-only with SQLite's defensive settings, no
// schema-defined code (views, triggers) runs and none is accepted, and every query is bounded.
sqlite3* openReadOnly(const std::string& path, sqlite3_int64* fileBytes)
{
    sqlite3_int64 size = 0;
    unsigned char* bytes = readDatabaseFile(path, &size);
    *fileBytes = size;
    if (!bytes)
        return nullptr;
    sqlite3* db = nullptr;
    // SQLite frees the bytes with the database, or at once when it cannot take them.
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_free(bytes);
        sqlite3_close(db);
        return nullptr;
    }
    if (sqlite3_deserialize(db, "main", bytes, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_progress_handler(db, kProgressPeriod, stopEndlessWork, nullptr);
    // A file that is no database fails at the first query: check now.
    sqlite3_stmt* st = nullptr;
    bool ok = prepare(db, "SELECT count(*) FROM sqlite_master WHERE type IN ('view', 'trigger')", &st) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) == 0;
    sqlite3_finalize(st);
    st = nullptr;
    ok = ok && prepare(db, "SELECT count(*) FROM Module", &st) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (!ok) {
        Log("CAFList", kLogLevelWarning, "%s is no module database: %s", path.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

// The database's rows as read. Not file-local: the records the class keeps and shares hold them.
namespace detail {

struct ModuleRow {
    std::string name, cid, maker, model, identifier, lens;
    double fmin = 0, fmax = 0, amin = 0, amax = 0;
    bool hasBody = false, rawOnly = false, rgbOnly = false;
    long long bodyId = 0;
    LensNameKey key;
};

struct BodyRow {
    long long id = 0;
    std::string maker, model, identifier;
};

} // namespace detail

using detail::BodyRow;
using detail::ModuleRow;

namespace {

// What a text held in memory costs beyond its object: short ones live inside it.
size_t heapBytes(const std::string& text)
{
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

size_t heldBytes(const std::vector<std::string>& words)
{
    size_t bytes = words.capacity() * sizeof(std::string);
    for (const std::string& word : words)
        bytes += heapBytes(word);
    return bytes;
}

size_t heldBytes(const ModuleRow& r)
{
    return sizeof r + heapBytes(r.name) + heapBytes(r.cid) + heapBytes(r.maker) + heapBytes(r.model)
        + heapBytes(r.identifier) + heapBytes(r.lens) + heldBytes(r.key.words) + heldBytes(r.key.allWords);
}

size_t heldBytes(const BodyRow& r)
{
    return sizeof r + heapBytes(r.maker) + heapBytes(r.model) + heapBytes(r.identifier);
}

// What the records of a database may cost in memory: a few times its bytes. The program's own takes
// 4.6 times its size (915 KB for 200,704 bytes: a module's lens name is kept parsed into words), and
// databases of such records about as much; one of tiny records took 16 times its size, and would take
// more with emptier ones. SQLite's copy of the file is let go once the records are read.
constexpr size_t kHeldBytesPerFileByte = 6;
constexpr size_t kHeldBytesAtLeast = size_t(1) << 20;

// Makes room for the rows of the table at once, when their objects alone fit the budget: a vector
// that grows by doubling would take twice their room at its last step. False when they do not fit.
template <typename Row>
bool reserveRows(sqlite3* db, const char* countQuery, std::vector<Row>* rows, size_t budget)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_int64 count = 0;
    if (prepare(db, countQuery, &st) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        count = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (count < 0 || uint64_t(count) > budget / sizeof(Row))
        return false;
    rows->reserve(size_t(count));
    return true;
}

// Reads the bodies while they cost no more than *budget bytes, which they use up; false past it.
bool readBodies(sqlite3* db, std::vector<BodyRow>* rows, size_t* budget)
{
    if (!reserveRows(db, "SELECT count(*) FROM Body", rows, *budget))
        return false;
    sqlite3_stmt* st = nullptr;
    bool within = true;
    if (prepare(db, "SELECT Body.id, Maker.name, Body.model, Body.identifier FROM Body "
                          "LEFT JOIN Maker ON Body.maker = Maker.id", &st) == SQLITE_OK) {
        while (within && sqlite3_step(st) == SQLITE_ROW) {
            rows->push_back({sqlite3_column_int64(st, 0), columnText(st, 1), columnText(st, 2), columnText(st, 3)});
            const size_t cost = heldBytes(rows->back());
            within = cost <= *budget;
            *budget -= within ? cost : 0;
        }
    }
    sqlite3_finalize(st);
    return within;
}

const char kModuleQuery[] =
    "SELECT Module.name, Module.cid, Maker.name, Body.model, Body.identifier, Module.lens_name, Module.fmin, "
    "Module.fmax, Module.amin, Module.amax, Module.raw_only, Module.rgb_only, Body.id FROM Module "
    "LEFT JOIN Body ON Module.body = Body.id LEFT JOIN Maker ON Body.maker = Maker.id ORDER BY Module.name";

// Reads the modules while they cost no more than *budget bytes, which they use up; false past it.
bool readModules(sqlite3* db, std::vector<ModuleRow>* rows, size_t* budget)
{
    if (!reserveRows(db, "SELECT count(*) FROM Module", rows, *budget))
        return false;
    sqlite3_stmt* st = nullptr;
    if (prepare(db, kModuleQuery, &st) != SQLITE_OK) {
        sqlite3_finalize(st);
        return true;
    }
    bool within = true;
    while (within && sqlite3_step(st) == SQLITE_ROW) {
        ModuleRow r;
        r.name = columnText(st, 0);
        r.cid = columnText(st, 1);
        r.maker = columnText(st, 2);
        r.model = columnText(st, 3);
        r.identifier = columnText(st, 4);
        r.lens = columnText(st, 5);
        r.fmin = sqlite3_column_double(st, 6);
        r.fmax = sqlite3_column_double(st, 7);
        r.amin = sqlite3_column_double(st, 8);
        r.amax = sqlite3_column_double(st, 9);
        r.rawOnly = sqlite3_column_int(st, 10) != 0;
        r.rgbOnly = sqlite3_column_int(st, 11) != 0;
        r.hasBody = sqlite3_column_type(st, 12) != SQLITE_NULL;
        r.bodyId = sqlite3_column_int64(st, 12);
        r.key = ParseLensName(r.lens);
        const size_t cost = heldBytes(r);
        within = cost <= *budget;
        *budget -= within ? cost : 0;
        rows->push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return within;
}

std::string readVersion(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    std::string version;
    if (prepare(db, "SELECT value FROM Metadata WHERE key = 'Version'", &st) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = columnText(st, 0);
    sqlite3_finalize(st);
    return version;
}

// The bodies the EXIF data name: by the model as cameras write it (the identifier), else by the display
// name, which for some cameras is another camera's EXIF model. The model is simplifiedName's.
std::vector<long long> bodiesOf(const std::vector<BodyRow>& bodies, const LensName::Maker& make,
                                const std::string& model)
{
    std::vector<long long> ids;
    if (make.key.empty() || model.empty())
        return ids;
    for (bool byDisplayName : {false, true}) {
        for (const BodyRow& b : bodies) {
            if (LensName::sameMaker(make, b.maker)
                && LensName::sameModel(model, make, byDisplayName ? b.model : b.identifier, b.maker))
                ids.push_back(b.id);
        }
        if (!ids.empty())
            break;
    }
    return ids;
}

bool focalFits(const ModuleRow& r, double focal)
{
    return !(focal > 0) || !(r.fmax > 0) || (focal >= r.fmin - 0.5 && focal <= r.fmax + 0.5);
}

bool kindFits(const ModuleRow& r, bool raw)
{
    return !((r.rawOnly && !raw) || (r.rgbOnly && raw));
}

bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// How well a module's lens fits the lens the image names or describes: 0 not at all, higher is better.
double lensScore(const LensNameKey& image, const ModuleRow& r)
{
    const LensNameKey& lens = r.key;
    const bool focalKnown = image.fmin > 0 && lens.fmin > 0;
    if (focalKnown && !(near(image.fmin, lens.fmin, 0.5) && near(image.fmax, lens.fmax, 0.5)))
        return 0;
    if (image.amin > 0 && lens.amin > 0
        && !(near(image.amin, lens.amin, 0.06) && (image.amax == image.amin || near(image.amax, lens.amax, 0.06))))
        return 0;
    std::vector<std::string> common;
    std::set_intersection(image.words.begin(), image.words.end(), lens.words.begin(), lens.words.end(),
                          std::back_inserter(common));
    const size_t unionSize = image.words.size() + lens.words.size() - common.size();
    const double jaccard = unionSize ? double(common.size()) / double(unionSize) : 1.0;
    const bool contained = common.size() == image.words.size() || common.size() == lens.words.size();
    if (!focalKnown)
        return (!image.words.empty() && image.words == lens.words) ? 2.0 : 0.0;
    if (!contained && jaccard < 0.5)
        return 0;
    // Equal words first, then the nearer spelling; a containment beats a loose overlap.
    return 1.0 + jaccard + (contained ? 1.0 : 0.0);
}

// The lens description of the image: its name, else focal range and apertures from the lens data.
LensNameKey imageLens(const Exif& exif, std::string* name)
{
    const std::string text = exif.GetValue(Exif::kMetaDataZyxLensNameKey).AsString();
    *name = LensName::simplified(text).empty() ? std::string() : text;
    if (!name->empty())
        return ParseLensName(*name);
    LensNameKey key;
    const ValueArray info = exif.GetValue(Exif::kMetaDataZyxLensInfoKey).AsValueArray();
    if (info.Count() == 4) {
        key.fmin = info.GetValueAtIndex(0).AsDouble();
        key.fmax = info.GetValueAtIndex(1).AsDouble();
        key.amin = info.GetValueAtIndex(2).AsDouble();
        key.amax = info.GetValueAtIndex(3).AsDouble();
    }
    return key;
}

struct MatchResult {
    std::vector<std::string> names;
    MatchReport report;
};

MatchResult match(const std::vector<ModuleRow>& rows, const std::vector<BodyRow>& bodies, bool loaded,
                  const Exif& exif)
{
    MatchResult result;
    MatchReport& report = result.report;
    const std::string make = exif.GetValue(Exif::kMetaDataMakerKey).AsString();
    const std::string model = exif.GetValue(Exif::kMetaDataModelKey).AsString();
    report.camera = LensName::simplified(model).empty() ? std::string() : model;
    report.focal = exif.GetValue(Exif::kMetaDataFocalLengthKey).AsDouble();
    if (!(report.focal > 0))
        report.focal = 0;
    const bool raw = ZYXExif_IsRaw(exif.GetRecord());
    const LensNameKey lens = imageLens(exif, &report.lens);
    if (!loaded) {
        report.failure = MatchFailure::NoDatabase;
        return result;
    }
    // Modules of the camera body itself (a built-in lens): the body says which lens it is.
    // The names are simplified once for all the bodies and modules; a text longer than any name is none.
    const LensName::Maker maker(make);
    const std::vector<long long> bodyIds = bodiesOf(bodies, maker, LensName::simplifiedName(model));
    bool bodyKnown = false;
    for (const ModuleRow& r : rows) {
        if (!r.hasBody || std::find(bodyIds.begin(), bodyIds.end(), r.bodyId) == bodyIds.end())
            continue;
        bodyKnown = true;
        if (focalFits(r, report.focal) && kindFits(r, raw))
            result.names.push_back(r.name);
    }
    if (!result.names.empty())
        return result;
    const bool described = lens.fmin > 0;
    if (report.lens.empty() && !described) {
        report.failure = report.camera.empty() ? MatchFailure::NoCamera
                       : bodyKnown            ? MatchFailure::FocalOutOfRange
                                              : MatchFailure::UnnamedLens;
        return result;
    }
    // Lens modules by name, or by description for a lens the camera's maker made.
    double best = 0;
    bool lensKnown = false, focalOk = false;
    for (const ModuleRow& r : rows) {
        if (r.hasBody || r.lens.empty())
            continue;
        if (report.lens.empty()
            && std::none_of(r.key.allWords.begin(), r.key.allWords.end(),
                            [&maker](const std::string& w) { return LensName::sameMaker(maker, w); }))
            continue;
        const double score = lensScore(lens, r);
        if (score <= 0)
            continue;
        lensKnown = true;
        if (!focalFits(r, report.focal))
            continue;
        focalOk = true;
        if (!kindFits(r, raw) || score < best)
            continue;
        if (score > best)
            result.names.clear();
        best = score;
        result.names.push_back(r.name);
    }
    if (result.names.empty())
        report.failure = !lensKnown ? (report.lens.empty() ? MatchFailure::UnnamedLens : MatchFailure::UnknownLens)
                       : !focalOk  ? MatchFailure::FocalOutOfRange
                                   : MatchFailure::FileKind;
    return result;
}

} // namespace

// The records, read once when the database is loaded; shared with the module texts read from them.
struct CAFList::Records {
    std::vector<ModuleRow> rows;
    std::vector<BodyRow> bodies;
};

struct CAFList::Impl {
    // The file is closed once its records are read: SQLite's copy of its bytes goes with it.
    bool loaded = false;
    std::string version;
    std::shared_ptr<const Records> records = std::make_shared<Records>();
};

CAFList::CAFList(const std::string& databasePath) : m_impl(new Impl)
{
    if (!databasePath.empty())
        LoadDB(databasePath);
}

CAFList::~CAFList() = default;

bool CAFList::LoadDB(const std::string& databasePath)
{
    UnloadDB();
    sqlite3_int64 fileBytes = 0;
    sqlite3* db = openReadOnly(databasePath, &fileBytes);
    if (!db)
        return false;
    auto records = std::make_shared<Records>();
    size_t budget = std::max(kHeldBytesAtLeast, kHeldBytesPerFileByte * size_t(fileBytes));
    const bool within = readModules(db, &records->rows, &budget) && readBodies(db, &records->bodies, &budget);
    const std::string version = readVersion(db);
    sqlite3_close(db);
    if (!within) {
        Log("CAFList", kLogLevelWarning, "%s is no module database: its records take more than %zu bytes of memory",
            databasePath.c_str(), std::max(kHeldBytesAtLeast, kHeldBytesPerFileByte * size_t(fileBytes)));
        return false;
    }
    m_impl->records = std::move(records);
    m_impl->version = version;
    m_impl->loaded = true;
    return true;
}

void CAFList::UnloadDB()
{
    m_impl->loaded = false;
    m_impl->version.clear();
    m_impl->records = std::make_shared<Records>();
}

bool CAFList::IsLoaded() const
{
    return m_impl->loaded;
}

std::string CAFList::GetVersion() const
{
    return m_impl->version;
}

bool CAFList::GetMatchingModules(const Exif& exif, std::vector<std::string>& identifiers) const
{
    identifiers = match(m_impl->records->rows, m_impl->records->bodies, m_impl->loaded, exif).names;
    return !identifiers.empty();
}

MatchReport CAFList::ExplainMatch(const Exif& exif) const
{
    return match(m_impl->records->rows, m_impl->records->bodies, m_impl->loaded, exif).report;
}

Dictionary CAFList::GetModuleInfo(const std::string& identifier) const
{
    Dictionary info;
    const std::string wanted = NormalizeCAFId(identifier);
    for (const ModuleRow& r : m_impl->records->rows) {
        if (r.name != identifier && (wanted.empty() || NormalizeCAFId(r.name) != wanted))
            continue;
        info.SetValueForKey("cid", Value(r.cid));
        info.SetValueForKey("name", Value(r.name));
        info.SetValueForKey("maker", Value(r.maker));
        info.SetValueForKey("model", Value(r.model));
        info.SetValueForKey("lens", Value(r.lens));
        info.SetValueForKey("fmin", Value(r.fmin));
        info.SetValueForKey("fmax", Value(r.fmax));
        info.SetValueForKey("amin", Value(r.amin));
        info.SetValueForKey("amax", Value(r.amax));
        break;
    }
    return info;
}

bool CAFList::IsProfileOutOfDate(const std::string& identifier) const
{
    unsigned number = 0, version = 0;
    char letters[16] = {0};
    const std::string normalized = NormalizeCAFId(identifier);
    if (!ParseCAFId(normalized.c_str(), &number, letters, &version))
        return false;
    for (const ModuleRow& r : m_impl->records->rows) {
        unsigned n = 0, v = 0;
        char l[16] = {0};
        if (ParseCAFId(NormalizeCAFId(r.name).c_str(), &n, l, &v) && n == number && std::strcmp(l, letters) == 0 &&
            v > version)
            return true;
    }
    return false;
}

bool CAFList::ParseCAFId(const char* identifier, unsigned* number, char* letters, unsigned* version)
{
    if (!identifier || (identifier[0] != 'C' && identifier[0] != 'c'))
        return false;
    const char* p = identifier + 1;
    unsigned long n = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && n < 100000000)
        n = n * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == digits || (*p >= '0' && *p <= '9'))
        return false;
    char l[16] = {0};
    size_t nl = 0;
    while (std::isalpha(static_cast<unsigned char>(*p))) {
        if (nl >= 15)
            return false;
        l[nl++] = *p++;
    }
    if (*p++ != '_')
        return false;
    unsigned long v = 0;
    const char* vdigits = p;
    while (*p >= '0' && *p <= '9' && v < 100000000)
        v = v * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == vdigits || *p != '\0')
        return false;
    if (number)
        *number = static_cast<unsigned>(n);
    if (letters)
        std::memcpy(letters, l, nl + 1);
    if (version)
        *version = static_cast<unsigned>(v);
    return true;
}

std::string CAFList::NormalizeCAFId(const std::string& identifier)
{
    std::string s = identifier;
    const size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    s = lowerTrimmed(s);
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".caf") == 0)
        s.resize(s.size() - 4);
    unsigned number = 0, version = 0;
    char letters[16] = {0};
    if (!ParseCAFId(s.c_str(), &number, letters, &version))
        return std::string();
    char buf[64];
    std::snprintf(buf, sizeof buf, "C%u%s_%03u", number, letters, version);
    return buf;
}

// CalibrationModuleDatabase

CalibrationModuleDatabase::CalibrationModuleDatabase() = default;
CalibrationModuleDatabase::~CalibrationModuleDatabase() = default;

bool CalibrationModuleDatabase::Load(const std::string& databasePath)
{
    CAFList list;
    return list.LoadDB(databasePath) && Load(list);
}

bool CalibrationModuleDatabase::Load(const CAFList& list)
{
    if (!list.IsLoaded())
        return false;
    m_records = list.m_impl->records;
    return true;
}

bool CalibrationModuleDatabase::GetModuleInfo(const std::string& normalizedIdentifier, Dictionary* info) const
{
    if (!info || normalizedIdentifier.empty() || !m_records)
        return false;
    const std::string wanted = CAFList::NormalizeCAFId(normalizedIdentifier);
    for (const ModuleRow& e : m_records->rows) {
        if (e.name != normalizedIdentifier && e.cid != normalizedIdentifier &&
            (wanted.empty() || CAFList::NormalizeCAFId(e.name) != wanted))
            continue;
        info->SetValueForKey(kModuleBodyBrand, Value(e.maker));
        info->SetValueForKey(kModuleBodyName, Value(e.model));
        info->SetValueForKey(kModuleLensName, Value(e.lens));
        info->SetValueForKey(kModuleFocalMin, Value(e.fmin));
        info->SetValueForKey(kModuleFocalMax, Value(e.fmax));
        // A lens's module names no body: the lens alone describes it.
        const std::string camera = LensName::simplified(e.maker + e.model).empty() ? std::string() : e.maker + " " + e.model;
        std::string description = camera.empty() ? e.lens : e.lens.empty() ? camera : camera + " with " + e.lens;
        if (e.fmax > 0) {
            char range[64];
            if (std::fabs(e.fmax - e.fmin) < 0.05)
                std::snprintf(range, sizeof range, ", %g mm", e.fmin);
            else
                std::snprintf(range, sizeof range, ", %g-%g mm", e.fmin, e.fmax);
            description += range;
        }
        info->SetValueForKey(kModuleDescription, Value(description));
        return true;
    }
    return false;
}

} // namespace Zyx
