#include "ZyxFramework/CalibrationDatabase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

#include "ZyxFramework/Logging.h"

namespace Zyx {

namespace {

std::string lowerTrimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && (std::isspace(static_cast<unsigned char>(s[e - 1])) || s[e - 1] == '\0'))
        --e;
    std::string out = s.substr(b, e - b);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string columnText(sqlite3_stmt* st, int i)
{
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

sqlite3* openReadOnly(const std::string& path)
{
    sqlite3* db = nullptr;
    if (path.empty() || sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // A file that is no database fails at the first query: check now.
    sqlite3_stmt* st = nullptr;
    const bool ok = sqlite3_prepare_v2(db, "SELECT count(*) FROM Module", -1, &st, nullptr) == SQLITE_OK &&
                    sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (!ok) {
        Log("CAFList", kLogLevelWarning, "%s is no module database", path.c_str());
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

struct ModuleRow {
    std::string name, cid, maker, model, identifier, lens;
    double fmin = 0, fmax = 0, amin = 0, amax = 0;
    bool rawOnly = false, rgbOnly = false;
};

const char kModuleQuery[] =
    "SELECT Module.name, Module.cid, Maker.name, Body.model, Body.identifier, Module.lens_name, Module.fmin, "
    "Module.fmax, Module.amin, Module.amax, Module.raw_only, Module.rgb_only FROM Module "
    "LEFT JOIN Body ON Module.body = Body.id LEFT JOIN Maker ON Body.maker = Maker.id ORDER BY Module.name";

std::vector<ModuleRow> readModules(sqlite3* db)
{
    std::vector<ModuleRow> rows;
    sqlite3_stmt* st = nullptr;
    if (!db || sqlite3_prepare_v2(db, kModuleQuery, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return rows;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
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
        rows.push_back(r);
    }
    sqlite3_finalize(st);
    return rows;
}

bool sameMaker(const std::string& exifMake, const std::string& maker)
{
    const std::string a = lowerTrimmed(exifMake), b = lowerTrimmed(maker);
    if (a.empty() || b.empty())
        return false;
    // "NIKON CORPORATION" and "Nikon", "Canon" and "Canon Inc."
    return a.find(b) != std::string::npos || b.find(a) != std::string::npos;
}

bool sameModel(const std::string& exifModel, const std::string& exifMake, const ModuleRow& row)
{
    std::string m = lowerTrimmed(exifModel);
    if (m.empty())
        return false;
    for (const std::string& candidate : {row.model, row.identifier}) {
        const std::string c = lowerTrimmed(candidate);
        if (c.empty())
            continue;
        if (m == c)
            return true;
        // "Canon EOS 5D" against "EOS 5D": drop a leading maker name on either side.
        for (const std::string& maker : {lowerTrimmed(row.maker), lowerTrimmed(exifMake)}) {
            if (maker.empty())
                continue;
            auto strip = [&](const std::string& s) {
                return s.compare(0, maker.size(), maker) == 0 ? lowerTrimmed(s.substr(maker.size())) : s;
            };
            if (strip(m) == strip(c))
                return true;
        }
    }
    return false;
}

} // namespace

struct CAFList::Impl {
    sqlite3* db = nullptr;
    ~Impl()
    {
        if (db)
            sqlite3_close(db);
    }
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
    m_impl->db = openReadOnly(databasePath);
    return m_impl->db != nullptr;
}

void CAFList::UnloadDB()
{
    if (m_impl->db)
        sqlite3_close(m_impl->db);
    m_impl->db = nullptr;
}

bool CAFList::IsLoaded() const
{
    return m_impl->db != nullptr;
}

std::string CAFList::GetVersion() const
{
    if (!m_impl->db)
        return std::string();
    sqlite3_stmt* st = nullptr;
    std::string version;
    if (sqlite3_prepare_v2(m_impl->db, "SELECT value FROM Metadata WHERE key = 'Version'", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = columnText(st, 0);
    sqlite3_finalize(st);
    return version;
}

bool CAFList::GetMatchingModules(const Exif& exif, std::vector<std::string>& identifiers) const
{
    identifiers.clear();
    const std::string make = exif.GetValue(Exif::kMetaDataMakerKey).AsString();
    const std::string model = exif.GetValue(Exif::kMetaDataModelKey).AsString();
    const double focal = exif.GetValue(Exif::kMetaDataFocalLengthKey).AsDouble();
    const bool raw = ZYXExif_IsRaw(exif.GetRecord());
    for (const ModuleRow& r : readModules(m_impl->db)) {
        if (!sameMaker(make, r.maker) || !sameModel(model, make, r))
            continue;
        if (focal > 0 && r.fmax > 0 && (focal < r.fmin - 0.5 || focal > r.fmax + 0.5))
            continue;
        if ((r.rawOnly && !raw) || (r.rgbOnly && raw))
            continue;
        identifiers.push_back(r.name);
    }
    return !identifiers.empty();
}

Dictionary CAFList::GetModuleInfo(const std::string& identifier) const
{
    Dictionary info;
    const std::string wanted = NormalizeCAFId(identifier);
    for (const ModuleRow& r : readModules(m_impl->db)) {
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
    for (const ModuleRow& r : readModules(m_impl->db)) {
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
    sqlite3* db = openReadOnly(databasePath);
    if (!db)
        return false;
    m_entries.clear();
    for (const ModuleRow& r : readModules(db)) {
        Entry e;
        e.name = r.name;
        e.cid = r.cid;
        e.brand = r.maker;
        e.body = r.model;
        e.lens = r.lens;
        e.fmin = r.fmin;
        e.fmax = r.fmax;
        m_entries.push_back(e);
    }
    sqlite3_close(db);
    return true;
}

bool CalibrationModuleDatabase::GetModuleInfo(const std::string& normalizedIdentifier, Dictionary* info) const
{
    if (!info || normalizedIdentifier.empty())
        return false;
    const std::string wanted = CAFList::NormalizeCAFId(normalizedIdentifier);
    for (const Entry& e : m_entries) {
        if (e.name != normalizedIdentifier && e.cid != normalizedIdentifier &&
            (wanted.empty() || CAFList::NormalizeCAFId(e.name) != wanted))
            continue;
        info->SetValueForKey(kModuleBodyBrand, Value(e.brand));
        info->SetValueForKey(kModuleBodyName, Value(e.body));
        info->SetValueForKey(kModuleLensName, Value(e.lens));
        std::string description = e.brand + " " + e.body;
        if (!e.lens.empty())
            description += " with " + e.lens;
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
