// User identity, data locations, installed components and the file and archive helpers.

#include <utilsDll/dataLocations.h>
#include <utilsDll/fileManagement.h>
#include <utilsDll/fileNameCodec.h>
#include <utilsDll/installedComponents.h>
#include <utilsDll/settings.h>

#include "testArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDecoder>
#include <QUuid>
#include <QtTest>

#include <sys/stat.h>

using namespace ZYX_zox2;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// whether a file exists ask QFile::exists instead.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening a file for writing does not create missing folders, so the parent path is made first.
// Truncate drops the tail of longer old content, and a short write counts as failure. The local
// QFile closes on return, so callers can read the bytes straight away.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Lists files only, as paths relative to the folder, so a tree of empty folders gives an empty
// list. Hidden is needed to see names such as ".hidden". Links to folders are not followed, which
// keeps a link pointing back up the tree from looping. The iterator promises no order, hence the
// sort before lists are compared.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Lower case and without braces, because getUserID's result is compared with it character by
// character.
const QString kUuid = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row. The tests share no members, but they do share
// the user's folders and the settings file, so a test that depends on those first puts them into a
// known state.
class TestFileServices : public QObject
{
    Q_OBJECT

private:
    QString userIdPath() const { return dataHomeLocation() + QStringLiteral("/Zyx Labs/ZyxUserID"); }

private slots:
    // An empty "stored" value means that no file is written at all. Where "kept" is false, a fresh
    // identifier must replace whatever was there.
    void userIdentityIsMadeOnceAndKept_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("with braces and a line end") << ("{" + kUuid.toLatin1() + "}\n") << true;
        QTest::newRow("plain") << kUuid.toLatin1() << true;
        // This text parses as a well-formed UUID, so only a check for the null value can turn it
        // down.
        QTest::newRow("null identifier") << QByteArray("00000000-0000-0000-0000-000000000000") << false;
        QTest::newRow("not an identifier") << QByteArray("hello") << false;
    }

    void userIdentityIsMadeOnceAndKept()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, kept);
        // Clears what an earlier row or run left behind, otherwise the "no file" row would find an
        // identifier.
        QFile::remove(userIdPath());
        if (!stored.isEmpty())
            QVERIFY(writeFile(userIdPath(), stored));
        // The rows change the file within one process, so an identifier remembered from an earlier
        // row would fail the rows that expect the stored one.
        const QString id = getUserID();
        // 32 hex digits and 4 hyphens make 36; with braces it would be 38.
        QCOMPARE(id.size(), 36);
        QVERIFY(!QUuid(id).isNull());
        QCOMPARE(getUserID(), id);
        if (kept) {
            QCOMPARE(id, kUuid);
            // The file must stay byte for byte as it was: braces and line end are dropped from the
            // returned text but not from the disk.
            QCOMPARE(readFile(userIdPath()), stored);
        } else {
            QCOMPARE(readFile(userIdPath()), id.toLatin1());
        }
    }

    void sharedFoldersLieBelowTheUsersFolders()
    {
        QCOMPARE(getSamplePicturesLocation(), picturesLocation() + QStringLiteral("/Zyx Orthix 2 Samples/"));
        const QString recall = recallFilePath();
        QCOMPARE(recall, documentsLocation() + QStringLiteral("/Zyx Orthix 2/recall/recall.bin"));
        // Asking for the path must leave the folder in place, ready for writing, while the file
        // itself is not created.
        QVERIFY(QFileInfo(QFileInfo(recall).absolutePath()).isDir());
        QVERIFY(!QFile::exists(recall));
        QCOMPARE(getQtZorozorDir(true), QString());
    }

    void installedComponentsAreReadFromTheStore()
    {
        // Without a settings file every key is absent, which must read as empty text and false
        // flags.
        QFile::remove(CSettings::dataFilePath());
        SInstalledComponents none;
        GetInstalledComponents(none);
        QVERIFY(none.lightroomInstalledVerList.isEmpty() && none.apertureInstalledVersion.isEmpty());
        QVERIFY(!none.ps_CS3_32 && !none.ps_CS4_32 && !none.ps_CC2015_64 && !none.pse_12);

        setSettingsValue(QStringLiteral("ZYXLRINSTALLEDVERLIST"), QStringLiteral("4.4;5.7"));
        setSettingsValue(QStringLiteral("ZYXAPERTUREINSTALLEDVERSION"), QStringLiteral("3.6"));
        // Only the 32-bit flag may follow from this key, although its name also contains 64;
        // ps_CS4_64 is checked to stay false below.
        setSettingsValue(QStringLiteral("ZYXCS432FOR64INSTALLED"), QStringLiteral("1"));
        setSettingsValue(QStringLiteral("ZYXCS564INSTALLED"), 1);
        setSettingsValue(QStringLiteral("ZYXCC64INSTALLED"), QStringLiteral("true"));
        setSettingsValue(QStringLiteral("ZYXCC201464INSTALLED"), 2);
        setSettingsValue(QStringLiteral("ZYXEL1132INSTALLED"), QStringLiteral("1"));
        SInstalledComponents found;
        GetInstalledComponents(found);
        QCOMPARE(found.lightroomInstalledVerList, QStringLiteral("4.4;5.7"));
        QCOMPARE(found.apertureInstalledVersion, QStringLiteral("3.6"));
        // Each key read as every stored choice is: "true" means installed, a 2 is not understood.
        QVERIFY(found.ps_CS4_32 && found.ps_CS5_64 && found.pse_11 && found.ps_CC_64);
        QVERIFY(!found.ps_CC2014_64 && !found.ps_CS4_64 && !found.pse_10);
    }

    // "asName" is the verdict when the last argument of validateFileName is false, "asPath" when
    // it is true. Path mode lets slashes and colons through but still refuses parent steps,
    // wildcards and empty text.
    void fileNamesAreValidatedAndCompared_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asName");
        QTest::addColumn<bool>("asPath");
        QTest::newRow("folder and name") << "photos/facade.jpg" << false << true;
        QTest::newRow("plain name") << "facade.jpg" << true << true;
        QTest::newRow("parent step") << "../facade.jpg" << false << false;
        QTest::newRow("colon") << "a:b.jpg" << false << true;
        QTest::newRow("wildcard") << "a*.jpg" << false << false;
        QTest::newRow("empty") << "" << false << false;
        // The length limit is inclusive: 256 characters pass and 257 fail in both modes.
        QTest::newRow("256 characters") << QString(256, QLatin1Char('a')) << true << true;
        QTest::newRow("257 characters") << QString(257, QLatin1Char('a')) << false << false;
    }

    void fileNamesAreValidatedAndCompared()
    {
        QFETCH(QString, name);
        QFETCH(bool, asName);
        QFETCH(bool, asPath);
        QCOMPARE(validateFileName(name, false), asName);
        QCOMPARE(validateFileName(name, true), asPath);
    }

    void fileNamesCompareWithoutLetterCase()
    {
        QVERIFY(compareFileNames(QStringLiteral("Facade.JPG"), QStringLiteral("facade.jpg")));
        // The base name ends at the first dot, so "Facade.tif.xmp" gives "Facade" and matches
        // "facade" from the other file. The full names still differ, and the folders play no part
        // in either comparison.
        const QFileInfo a(QStringLiteral("/photos/Facade.tif.xmp"));
        const QFileInfo b(QStringLiteral("/other/facade.jpg"));
        QVERIFY(isEqualFileOrDirNames(a, b, FileManagement::CompareBaseName));
        QVERIFY(!isEqualFileOrDirNames(a, b, FileManagement::CompareFileName));
        // The full path is compared after the "." step is resolved, and letter case is ignored in
        // the folder part too.
        QVERIFY(isEqualFileOrDirNames(QFileInfo(QStringLiteral("/a/./B")), QFileInfo(QStringLiteral("/A/b")),
                                      FileManagement::CompareFullPath));
    }

    // Names in any bytes go to text and back unchanged, name their files, and come back from a folder's
    // listing as the same text; UTF-8 reads as Qt's own codec reads it, also when a stream's text
    // arrives in pieces that split a character.
    void fileNamesOfAnyBytesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("ASCII") << QByteArray("photo.jpg");
        // Holds sequences of two, three and four bytes; the last one becomes a surrogate pair in a
        // QString.
        QTest::newRow("UTF-8") << QByteArray("Fotografie \xC3\xA4\xE2\x82\xAC\xF0\x9F\x93\xB7.jpg");
        QTest::newRow("bytes FF FE") << QByteArray("photo-\xFF\xFE.jpg");
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // "e" would become part of it.
        QTest::newRow("Latin-1") << QByteArray("Sch\xF6ne Gr\xFC\xDF" "e.jpg");
        QTest::newRow("Shift JIS") << QByteArray("\x8E\xCA\x90\x5E.jpg");
        QTest::newRow("sequence cut short") << QByteArray("a\xE2\x82.jpg");
        // A lenient decoder would turn C0 AF into "/", which would both lose the original bytes
        // and change the folder the name points to.
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF" "b.jpg");
        // ED B2 80 works out to U+DC80, a lone low surrogate, which valid UTF-8 may not contain.
        QTest::newRow("encoded surrogate") << QByteArray("a\xED\xB2\x80" "b.jpg");
        // F4 90 80 80 works out to 0x110000, one past the last Unicode code point.
        QTest::newRow("beyond Unicode") << QByteArray("a\xF4\x90\x80\x80" "b.jpg");
        // No byte follows the lead byte, so the conversion has to account for an unfinished
        // sequence at the end of its input.
        QTest::newRow("ends on a lead byte") << QByteArray("photo.jpg\xE2");
    }

    void fileNamesOfAnyBytesRoundTrip()
    {
        QFETCH(QByteArray, name);
        // Has to come before the first conversion, as the round trips below depend on it.
        keepFileNamesOfAnyBytes();
        const QString text = QFile::decodeName(name);
        QCOMPARE(QFile::encodeName(text), name);
        QCOMPARE(QString::fromLocal8Bit(name).toLocal8Bit(), name);
        // Qt's UTF-8 codec puts replacement characters in place of malformed bytes, so only valid
        // UTF-8 survives this trip unchanged. The condition thus limits the comparison to the rows
        // where Qt's reading is a fair reference.
        if (QString::fromUtf8(name).toUtf8() == name)
            QCOMPARE(text, QString::fromUtf8(name));
        QTemporaryDir dir;
        // Joined as bytes, so that stat below looks for the exact original name without going
        // through the text conversion being tested.
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        QVERIFY(writeFile(QFile::decodeName(path), "pixels"));
        struct stat info;
        QCOMPARE(::stat(path.constData(), &info), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{text});
        QCOMPARE(readFile(dir.filePath(text)), QByteArray("pixels"));
        // A stream's decoder, fed a byte at a time.
        QTextDecoder decoder(QTextCodec::codecForLocale());
        QString pieces;
        for (const char byte : name)
            pieces += decoder.toUnicode(&byte, 1);
        // Malformed names are fed through as well but not compared, since a cut sequence may still
        // be waiting in the decoder when the bytes run out.
        if (QString::fromUtf8(name).toUtf8() == name)
            QCOMPARE(pieces, text);
    }

    void folderContentIsRemovedAndFoldersStay()
    {
        QTemporaryDir root;
        const QString tree = root.filePath(QStringLiteral("tree"));
        // An empty folder on its own makes removeDirectoryContent return false, as checked at the
        // end; inside a tree that has files it must not spoil the overall result.
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/a_empty")));
        QVERIFY(writeFile(tree + QStringLiteral("/b/one.txt"), "1"));
        QVERIFY(writeFile(tree + QStringLiteral("/b/c/.hidden"), "2"));
        QVERIFY(writeFile(tree + QStringLiteral("/z.txt"), "3"));
        // True means that something was deleted, at any depth and hidden files included. The
        // folders themselves remain.
        QVERIFY(removeDirectoryContent(QDir(tree)));
        QVERIFY(filesBelow(tree).isEmpty());
        QVERIFY(QFileInfo(tree + QStringLiteral("/b/c")).isDir());
        QVERIFY(QFileInfo(tree + QStringLiteral("/a_empty")).isDir());
        // Nothing left to delete, and nothing there at all.
        QVERIFY(!removeDirectoryContent(QDir(tree + QStringLiteral("/a_empty"))));
        QVERIFY(!removeDirectoryContent(QDir(root.filePath(QStringLiteral("missing")))));
    }

    void filesMoveToTheTrash()
    {
        const QString home = homeLocation();
        // Fixes the trash folder to a known place below home, so it must be set before the first
        // move. It stays set for the rest of the process.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
        const QString path = home + QStringLiteral("/trash-me.txt");
        QVERIFY(writeFile(path, "bytes"));
        QCOMPARE(moveFileToTrash(path), 0);
        QVERIFY(!QFile::exists(path));
        QVERIFY(QFile::exists(home + QStringLiteral("/.local/share/Trash/files/trash-me.txt")));
        // The result tells the failures apart: 1 when the folder is missing, 2 when the folder
        // exists but the file does not.
        QCOMPARE(moveFileToTrash(home + QStringLiteral("/no-such-folder/file.txt")), 1);
        QCOMPARE(moveFileToTrash(home + QStringLiteral("/no-such-file.txt")), 2);
    }

    void goodArchiveRoundTrips()
    {
        QTemporaryDir root;
        QVERIFY(writeFile(root.filePath(QStringLiteral("in/facade.jpg")), "jpeg bytes"));
        QVERIFY(writeFile(root.filePath(QStringLiteral("in/notes.txt")), "notes"));
        const QString archive = root.filePath(QStringLiteral("pack.zip"));
        QVERIFY(CompressFiles({root.filePath(QStringLiteral("in/facade.jpg")), root.filePath(QStringLiteral("in/notes.txt"))},
                              archive));
        // Neither "out" nor "new" exists yet, so extraction has to create both levels.
        const QString out = root.filePath(QStringLiteral("out/new"));
        QVERIFY(DecompressFiles(archive, out));
        // The files were packed from "in/", yet come out at the top level: CompressFiles stores
        // the bare file names.
        QCOMPARE(filesBelow(out), (QStringList{"facade.jpg", "notes.txt"}));
        QCOMPARE(readFile(out + QStringLiteral("/facade.jpg")), QByteArray("jpeg bytes"));

        // Folder entries count as extracted; the plain-symbol form reports every entry.
        const QString nested = root.filePath(QStringLiteral("nested.zip"));
        // "sub/" has its own entry but "sub/deeper/" does not, so that folder must be made when
        // its file is written.
        QVERIFY(writeArchive(nested, {{"sub/", {}}, {"sub/deeper/a.txt", "a"}}));
        std::wstring archivePath = nested.toStdWString();
        std::wstring folder = root.filePath(QStringLiteral("plain")).toStdWString();
        // The leading :: picks the function in the global namespace, which takes wide strings,
        // rather than the QString one from ZYX_zox2.
        QVERIFY(::DecompressFiles(archivePath, folder));
        QCOMPARE(readFile(root.filePath(QStringLiteral("plain/sub/deeper/a.txt"))), QByteArray("a"));

        const QString empty = root.filePath(QStringLiteral("empty.zip"));
        QVERIFY(writeArchive(empty, {}));
        archivePath = empty.toStdWString();
        // For this form an archive without entries is a failure, just like a missing archive.
        QVERIFY(!::DecompressFiles(archivePath, folder));
        archivePath = root.filePath(QStringLiteral("missing.zip")).toStdWString();
        QVERIFY(!::DecompressFiles(archivePath, folder));
    }

    // Whatever mode an entry stores, a file is written 0644 or, executable, 0755, and a folder 0755.
    void extractedModesAreSafe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("stored");
        QTest::addColumn<uint>("written");
        QTest::newRow("plain file") << "a.txt" << 0644u << 0644u;
        QTest::newRow("owner only") << "a.txt" << 0600u << 0644u;
        QTest::newRow("world-writable") << "a.txt" << 0666u << 0644u;
        QTest::newRow("executable") << "run.sh" << 0755u << 0755u;
        // 06777 carries set-user-ID, set-group-ID and write permission for all; just the fact that
        // it is executable may survive, giving 0755.
        QTest::newRow("set-id and world-writable") << "run.sh" << 06777u << 0755u;
        QTest::newRow("sticky and world-writable") << "a.txt" << 01666u << 0644u;
        // A stored mode of 0 must not be applied as it stands, or nobody could read the file.
        QTest::newRow("no mode stored") << "a.txt" << 0u << 0644u;
        QTest::newRow("world-writable folder") << "sub/" << 0777u << 0755u;
    }
    void extractedModesAreSafe()
    {
        QFETCH(QString, name);
        QFETCH(uint, stored);
        QFETCH(uint, written);
        QTemporaryDir root;
        const QString archive = root.filePath(QStringLiteral("modes.zip"));
        ArchiveEntry entry{name, name.endsWith(QLatin1Char('/')) ? QByteArray() : QByteArray("bytes")};
        entry.mode = stored;
        QVERIFY(writeArchive(archive, {entry}));
        // Form 0 extracts with the QString function into a folder that does not exist yet, form 1
        // with the wide-string function into one made beforehand. Separate targets keep the second
        // pass from seeing modes set by the first.
        for (int form = 0; form < 2; ++form) {
            const QString target = root.filePath(QStringLiteral("out%1").arg(form));
            if (form == 0) {
                QVERIFY(DecompressFiles(archive, target));
            } else {
                QVERIFY(QDir().mkpath(target));
                std::wstring archivePath = archive.toStdWString();
                std::wstring folder = target.toStdWString();
                QVERIFY(::DecompressFiles(archivePath, folder));
            }
            struct stat info;
            QCOMPARE(::stat(QFile::encodeName(target + QLatin1Char('/') + name).constData(), &info), 0);
            // The mask drops the file type but keeps the set-ID and sticky bits, so one left on
            // would show as a mismatch; 0777 would hide it.
            QCOMPARE(uint(info.st_mode & 07777), written);
        }
    }

    void hostileArchivesAreRefusedWhole_data()
    {
        QTest::addColumn<QList<ArchiveEntry>>("entries");
        QTest::addColumn<bool>("linkInTarget");
        const ArchiveEntry good{"good.txt", "fine"};
        // The good entry comes first on purpose: if entries were checked one at a time while
        // writing, good.txt would already be on disk when the bad name turns up.
        QTest::newRow("parent step") << QList<ArchiveEntry>{good, {"../outside.txt", "x"}} << false;
        // One step down and two up ends one level above the target, although the name does not
        // begin with "..".
        QTest::newRow("parent step deeper down") << QList<ArchiveEntry>{{"a/../../outside.txt", "x"}, good} << false;
        QTest::newRow("backslash parent step") << QList<ArchiveEntry>{{"..\\outside.txt", "x"}} << false;
        QTest::newRow("absolute name") << QList<ArchiveEntry>{{"/tmp/zyx-outside.txt", "x"}} << false;
        QTest::newRow("drive name") << QList<ArchiveEntry>{{"C:/outside.txt", "x"}} << false;
        // The true marks "link" as a symbolic link whose content, "..", is its destination. The
        // second entry's name looks harmless and leaves the target only through that link.
        QTest::newRow("symbolic link and a file through it")
            << QList<ArchiveEntry>{{"link", "..", true}, {"link/outside.txt", "x"}} << false;
        QTest::newRow("link already in the target folder") << QList<ArchiveEntry>{{"link/outside.txt", "x"}} << true;
        // Bombs: a few kilobytes that would unpack to far more.
        QTest::newRow("packed more than 100 to 1")
            << QList<ArchiveEntry>{good, {"zeros.bin", QByteArray(8 << 20, '\0')}} << false;
        QList<ArchiveEntry> many;
        // The loop includes 10000 and so makes 10001 entries, one over the limit. They are empty,
        // so only their number can cause the refusal.
        for (int i = 0; i <= 10000; ++i)
            many << ArchiveEntry{QStringLiteral("f%1").arg(i), QByteArray()};
        QTest::newRow("more than 10000 entries") << many << false;
    }

    void hostileArchivesAreRefusedWhole()
    {
        QFETCH(QList<ArchiveEntry>, entries);
        QFETCH(bool, linkInTarget);
        QTemporaryDir root;
        const QString archive = root.filePath(QStringLiteral("hostile.zip"));
        QVERIFY(writeArchive(archive, entries));
        const QString target = root.filePath(QStringLiteral("target"));
        QVERIFY(QDir().mkpath(target));
        // The link leads to the root folder, so writing "link/outside.txt" would create a file
        // beside the archive, where the listing below would find it.
        if (linkInTarget)
            QVERIFY(QFile::link(root.path(), target + QStringLiteral("/link")));
        QVERIFY(!DecompressFiles(archive, target));
        std::wstring archivePath = archive.toStdWString();
        std::wstring folder = target.toStdWString();
        QVERIFY(!::DecompressFiles(archivePath, folder));
        // Listing from the root covers both the target and the folder above it. Only the archive
        // may be there after both attempts, so not even the good entries were written.
        QCOMPARE(filesBelow(root.path()), QStringList{"hostile.zip"});
        // An absolute name would land outside the temporary root, where the listing cannot see it.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/zyx-outside.txt")));
    }
};


// The class is visible only in this source, so it is handed out as a QObject. It has no parent, so
// deleting it is up to the caller.
QObject* createFileServicesTest()
{
    return new TestFileServices;
}

#include "tst_fileServices.moc"
