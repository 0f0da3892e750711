// Finding the lens users have in the built-in database, however the camera spells it.
#include "tst_caf.h"

#include "cafModulesFolder.h"
#include "cafModulesManager.h"
#include "shownLanguage.h"
#include "zyximageproxy.h"

#include <ZyxFramework/CalibrationDatabase.h>
#include <ZyxFramework/Exif.h>

#include "zyxsamplegen/longNames.h"
#include "zyxsamplegen/sampleImages.h"

#include <ZyxFramework/Image.h>

#include <exiv2/exiv2.hpp>
#include <opencv2/core.hpp>

#include <QFile>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QtTest>

#include <ctime>
#include <memory>

// Qt Test keeps the values of its rows as QVariant, so a type needs this declaration before
// addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(Zyx::MatchFailure)
Q_DECLARE_METATYPE(zyxsamplegen::NameHolder)
Q_DECLARE_METATYPE(zyxsamplegen::NamedField)

void TestCaf::matchingFindsTheLens_data()
{
    // The first five columns are what a camera might write, the last two what the match has to
    // make of it. An empty text, or a focal length of 0, means that the tag is missing.
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("lens");
    QTest::addColumn<double>("focal");
    QTest::addColumn<QString>("lensRange"); // "fmin fmax amin amax" of the lens data, or empty
    QTest::addColumn<QString>("expected");  // a lens the matches hold, or empty
    QTest::addColumn<Zyx::MatchFailure>("failure");
    using F = Zyx::MatchFailure;
    // The camera gives its maker as "NIKON CORPORATION" and the lens without a maker, while the
    // database name begins with "Nikon"; neither difference may prevent the match.
    QTest::newRow("maker in capitals, lens without maker")
        << "NIKON CORPORATION" << "NIKON D7000" << "AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G ED" << 24.0 << ""
        << "Nikon AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G ED" << F::None;
    QTest::newRow("lens name run together") << "Canon" << "Canon EOS 5D Mark III" << "EF24-105mm f/4L IS USM" << 50.0
                                            << "" << "Canon EF 24-105mm f/4L IS USM" << F::None;
    // Blanks at the ends, doubled blanks, a blank before "mm" and "F4L" for "f/4L" all have to be
    // read as the same name.
    QTest::newRow("extra spaces, F4 for f/4") << "  Canon  " << "Canon  EOS 5D Mark III"
                                              << "EF 24-105 mm  F4L IS USM" << 70.0 << ""
                                              << "Canon EF 24-105mm f/4L IS USM" << F::None;
    QTest::newRow("II for MkII") << "Canon" << "Canon EOS 600D" << "EF50mm f/1.8 II" << 50.0 << ""
                                 << "Canon EF 50mm f/1.8 MkII" << F::None;
    // The camera's "M.12-50mm" leaves out "Zuiko Digital ED" and the closing "EZ", so the match
    // cannot ask for the whole database name.
    QTest::newRow("short lens name of a zoom") << "OLYMPUS IMAGING CORP." << "E-M5" << "OLYMPUS M.12-50mm F3.5-6.3"
                                               << 30.0 << "" << "Olympus M.Zuiko Digital ED 12-50mm f/3.5-6.3 EZ"
                                               << F::None;
    // With no lens name, the four numbers stand in for it: 18 to 55 mm and f/3.5 to f/5.6 are the
    // limits in the name of the expected lens.
    QTest::newRow("unnamed zoom by its range") << "NIKON CORPORATION" << "NIKON D7000" << "" << 35.0
                                               << "18 55 3.5 5.6" << "Nikon AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G ED"
                                               << F::None;
    // This body has a module of its own for its fixed lens, so the camera and the focal length are
    // enough.
    QTest::newRow("built-in lens by body and focal length") << "Canon" << "Canon PowerShot G12" << "" << 10.0 << ""
                                                            << "Canon PowerShot G12 & compatibles (Standard)" << F::None;
    // The same tags as in the row above lead nowhere here: many lenses fit this body, so the image
    // has to name its lens, and the reason says that it does not.
    QTest::newRow("unnamed lens on a body for many lenses") << "Canon" << "Canon EOS 5D Mark III" << "" << 50.0 << ""
                                                             << "" << F::UnnamedLens;
    QTest::newRow("lens nobody calibrated") << "Canon" << "Canon EOS 5D Mark III" << "Zyx Imaginary 13mm f/0.9" << 13.0
                                            << "" << "" << F::UnknownLens;
    // The name is the one that matched at 50 mm, but 200 mm lies outside 24-105 mm, so the failure
    // names the focal length and not the lens.
    QTest::newRow("zoom beyond its range") << "Canon" << "Canon EOS 5D Mark III" << "EF24-105mm f/4L IS USM" << 200.0
                                           << "" << "" << F::FocalOutOfRange;
    QTest::newRow("no camera, no lens") << "" << "" << "" << 0.0 << "" << "" << F::NoCamera;
}

// Each row builds its EXIF data by hand and puts the same data to GetMatchingModules() and
// ExplainMatch(), so the modules found and the reason given are checked against each other.
void TestCaf::matchingFindsTheLens()
{
    QFETCH(QString, make);
    QFETCH(QString, model);
    QFETCH(QString, lens);
    QFETCH(double, focal);
    QFETCH(QString, lensRange);
    QFETCH(QString, expected);
    QFETCH(Zyx::MatchFailure, failure);
    Zyx::CAFList list;
    QVERIFY(list.LoadDB(QFile::encodeName(builtInDatabasePath()).toStdString()));
    Zyx::Exif exif;
    // A missing value leaves the tag out altogether, as a camera that does not know it would, and
    // does not write an empty text.
    if (!make.isEmpty())
        exif.SetValue(Zyx::Exif::kMetaDataMakerKey, Zyx::Value(make.toStdString()));
    if (!model.isEmpty())
        exif.SetValue(Zyx::Exif::kMetaDataModelKey, Zyx::Value(model.toStdString()));
    if (!lens.isEmpty())
        exif.SetValue(Zyx::Exif::kMetaDataLensModelKey, Zyx::Value(lens.toStdString()));
    if (focal > 0)
        exif.SetValue(Zyx::Exif::kMetaDataFocalLengthKey, Zyx::Value(focal));
    // The text "18 55 3.5 5.6" becomes an array of four numbers in that order: shortest and
    // longest focal length, then the aperture at each.
    if (!lensRange.isEmpty()) {
        Zyx::ValueArray range;
        for (const QString& number : lensRange.split(' '))
            range.Append(Zyx::Value(number.toDouble()));
        QVERIFY(exif.SetValue(Zyx::Exif::kMetaDataZyxLensInfoKey, Zyx::Value(range)));
    }
    std::vector<std::string> ids;
    list.GetMatchingModules(exif, ids);
    // The match gives module identifiers; the lens names are looked up for them so that a failure
    // shows readable text.
    QStringList lenses;
    for (const std::string& id : ids)
        lenses << QString::fromStdString(list.GetModuleInfo(id).GetValueForKey("lens").AsString());
    const Zyx::MatchReport report = list.ExplainMatch(exif);
    QCOMPARE(report.failure, failure);
    // Where no lens is expected, any match is an error. Where one is expected, others may stand
    // beside it, since several modules can fit the same data.
    if (expected.isEmpty())
        QVERIFY2(lenses.isEmpty(), qPrintable(lenses.join(", ")));
    else
        QVERIFY2(lenses.contains(expected), qPrintable(lenses.join(", ")));
    // The report has to give the lens as the image spells it, because the user is shown this text.
    if (failure == Zyx::MatchFailure::UnknownLens)
        QCOMPARE(QString::fromStdString(report.lens), lens);
}

// Follows the number from the file to the module: exiv2 writes it into a plain JPEG, the image
// load turns it into a lens name, and the match turns that name into one module identifier.
void TestCaf::makerNoteNamesTheLens()
{
    // Cameras that write no lens model still give the lens's number in their maker note.
    const QString photo = m_files.filePath("maker-note.jpg");
    std::string error;
    QVERIFY(zyxsamplegen::writeJpegWithExif(photo.toStdString(), cv::Mat(64, 64, CV_8UC3, cv::Scalar(90, 90, 90)),
                                            zyxsamplegen::ExifFields(), 90, &error));
    try {
        auto image = Exiv2::ImageFactory::open(photo.toStdString());
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        exif["Exif.Image.Make"] = std::string("Canon");
        exif["Exif.Image.Model"] = std::string("Canon EOS 5D Mark III");
        // 50 mm lies within the 24-105 mm of the expected lens, so the focal length does not rule
        // the module out.
        exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
        // exiv2 takes the type of the stored value from the C++ type, so the cast makes this a
        // 16-bit number; a plain int would be stored as a different type.
        exif["Exif.CanonCs.LensType"] = uint16_t(237);
        image->writeMetadata();
    } catch (const Exiv2::Error& e) {
        QFAIL(e.what());
    }
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    // The maker note is read only on request, and no other tag of this file tells the lens.
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    Zyx::ImageStatus status;
    // Zyx objects are given back through their own release function and not by delete, which the
    // deleter of the pointer sees to.
    std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser> image(
        Zyx::LoadInfoImage(photo.toStdString(), Zyx::kFileFormatUnknown, options, &status));
    QVERIFY(image);
    // This key holds the name worked out from the lens number; the file itself has no lens name in
    // it.
    QCOMPARE(QString::fromStdString(image->GetExif()->GetValue(Zyx::Exif::kMetaDataZyxLensNameKey).AsString()),
             QString("Canon EF 24-105mm f/4L IS USM"));
    Zyx::CAFList list;
    QVERIFY(list.LoadDB(QFile::encodeName(builtInDatabasePath()).toStdString()));
    std::vector<std::string> ids;
    QVERIFY(list.GetMatchingModules(*image->GetExif(), ids));
    // The whole list is compared, so a second module beside the expected one would fail the test.
    QCOMPARE(ids, std::vector<std::string>{"C15515a_000"});
}

// A maker, camera or lens named by a megabyte of words names nothing the database holds: the match
// judges it by its length, in the time of an honest one, and the honest names beside it still count (a
// lens module fits any camera). The old match took minutes over such a text, on the GUI thread.
void TestCaf::textLongerThanAnyNameIsJudgedByItsLength_data()
{
    // The holder is the kind of file that carries the long text, the field is the name that is
    // long. Three holders and three fields make nine rows.
    QTest::addColumn<zyxsamplegen::NameHolder>("holder");
    QTest::addColumn<zyxsamplegen::NamedField>("field");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Zyx::MatchFailure>("failure");
    using H = zyxsamplegen::NameHolder;
    using N = zyxsamplegen::NamedField;
    const QString lens = QStringLiteral("Canon EF 24-105mm f/4L IS USM");
    const QList<QPair<const char*, H>> holders{{"TIFF", H::Tiff}, {"JPEG", H::Jpeg}, {"side file", H::SideFile}};
    for (const auto& holder : holders) {
        // The long maker is passed over and the lens still finds its module. The long model in the
        // next row is treated in the same way.
        QTest::addRow("%s, make", holder.first) << holder.second << N::Make << lens << Zyx::MatchFailure::None;
        QTest::addRow("%s, model", holder.first) << holder.second << N::Model << lens << Zyx::MatchFailure::None;
        // Its words hold the lens's name: a long text may not match by them.
        QTest::addRow("%s, lens", holder.first) << holder.second << N::Lens << QString()
                                                << Zyx::MatchFailure::UnknownLens;
    }
}

// Writes a picture with the long text, makes sure that the text survives the load, and then bounds
// the time of the match and checks its result.
void TestCaf::textLongerThanAnyNameIsJudgedByItsLength()
{
    QFETCH(zyxsamplegen::NameHolder, holder);
    QFETCH(zyxsamplegen::NamedField, field);
    QFETCH(QString, expected);
    QFETCH(Zyx::MatchFailure, failure);
    // The side file belongs to a JPEG, so only the TIFF rows need the other extension.
    const bool tiff = holder == zyxsamplegen::NameHolder::Tiff;
    const QString photo = m_files.filePath(tiff ? "long-name.tif" : "long-name.jpg");
    std::string error;
    // 1 << 20 is 1,048,576 characters, the megabyte of the comment above.
    QVERIFY2(zyxsamplegen::writeLongNamePicture(photo.toStdString(), holder, field, 1 << 20, &error), error.c_str());
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    // In the side file rows the long text stands beside the picture and not in it, so the load has
    // to be told to read it.
    options.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    Zyx::ImageStatus status;
    std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser> image(
        Zyx::LoadInfoImage(photo.toStdString(), Zyx::kFileFormatUnknown, options, &status));
    // The rows share two picture names, so a side file left behind would be read along with the
    // next JPEG. Both files are removed before the image is checked, so a failed load leaves
    // nothing either.
    QFile::remove(QString::fromStdString(zyxsamplegen::longNameFile(photo.toStdString(), holder)));
    QFile::remove(photo);
    QVERIFY2(image, status.GetMessage().c_str());
    const Zyx::Exif& exif = *image->GetExif();
    const char* key = field == zyxsamplegen::NamedField::Make    ? Zyx::Exif::kMetaDataMakerKey
                      : field == zyxsamplegen::NamedField::Model ? Zyx::Exif::kMetaDataModelKey
                                                                 : Zyx::Exif::kMetaDataZyxLensNameKey;
    // Keeps the test from passing for nothing: had the load cut the text short, a quick match
    // would prove little. The bound lies below the 64 KB that one JPEG segment can hold, so a text
    // limited by the file format still counts.
    QVERIFY2(exif.GetValue(key).AsString().size() > 50000, "the file does not give the long text");

    Zyx::CAFList list;
    QVERIFY(list.LoadDB(QFile::encodeName(builtInDatabasePath()).toStdString()));
    // Processor time, not the wall clock: on a busy machine the match waits for its turn on a processor
    // as long as the other work takes, and only its own work is bounded here.
    const std::clock_t start = std::clock();
    std::vector<std::string> ids;
    list.GetMatchingModules(exif, ids);
    // The explanation belongs to the measured time as well, since it judges the same long text.
    const Zyx::MatchReport report = list.ExplainMatch(exif);
    // The cast comes before the multiplication so that the product is formed in 64 bits. With
    // 1,000,000 ticks a second, 2,500,000 ticks times 1000 is more than 32 bits hold; divided,
    // they give 2500 ms.
    const long long spent = (long long)(std::clock() - start) * 1000 / CLOCKS_PER_SEC;
    // Milliseconds; a bound far above them.
    QVERIFY2(spent < 3000, qPrintable(QStringLiteral("the match took %1 ms of processor time").arg(spent)));
    QStringList lenses;
    for (const std::string& id : ids)
        lenses << QString::fromStdString(list.GetModuleInfo(id).GetValueForKey("lens").AsString());
    QCOMPARE(report.failure, failure);
    if (expected.isEmpty())
        QVERIFY2(lenses.isEmpty(), qPrintable(lenses.join(", ")));
    else
        QVERIFY2(lenses.contains(expected), qPrintable(lenses.join(", ")));
}

// The palette's reason quotes the names the image gives: of a megabyte of words, it shows the start, cut
// where a name would end, not a megabyte for a label to lay out.
void TestCaf::reasonQuotesTheStartOfALongName_data()
{
    // The start is the ordinary name with which the long text begins; the reason has to show it in
    // full before the cut.
    QTest::addColumn<zyxsamplegen::NamedField>("field");
    QTest::addColumn<QString>("start");
    QTest::newRow("camera") << zyxsamplegen::NamedField::Model << QString::fromLatin1(zyxsamplegen::kLongNameModel);
    QTest::newRow("lens") << zyxsamplegen::NamedField::Lens << QString::fromLatin1(zyxsamplegen::kLongNameLens);
}

// Goes through the manager, as the palette does, and checks three things in the reason: it begins
// the quote with the honest name, marks the cut, and stays short.
void TestCaf::reasonQuotesTheStartOfALongName()
{
    QFETCH(zyxsamplegen::NamedField, field);
    QFETCH(QString, start);
    const QString photo = m_files.filePath("long-name-reason.tif");
    std::string error;
    // The camera without a lens: the reason names the camera.
    QVERIFY2(zyxsamplegen::writeLongNamePicture(photo.toStdString(), zyxsamplegen::NameHolder::Tiff, field, 1 << 20,
                                                &error),
             error.c_str());
    if (field == zyxsamplegen::NamedField::Model) {
        auto image = Exiv2::ImageFactory::open(photo.toStdString());
        image->readMetadata();
        // The tag has to be in the file: findKey() gives the end position for a missing one, which
        // must not be erased.
        image->exifData().erase(image->exifData().findKey(Exiv2::ExifKey("Exif.Photo.LensModel")));
        image->writeMetadata();
    }
    CAFModulesManager* manager = managerWithImage(photo);
    QVERIFY(manager);
    // A reason for no match makes sense only when nothing matched, so this is checked before the
    // text.
    QVERIFY(manager->matchingModules().isEmpty());
    // The reason is fetched before reset(), which takes the image from the manager.
    QString reason = manager->noMatchReason();
    manager->reset();
    // U+2060 is the word joiner, an invisible character that forbids a line break. The reason has
    // it inside names, where it would keep the plain text below from being found.
    reason.remove(QChar(0x2060));
    // The letters are the start of the filler after the name, so the quote has to run on past the
    // name and may not simply stop at its end.
    QVERIFY2(reason.contains(start + QStringLiteral(" a b c d")), qPrintable(reason.left(300)));
    // U+2026 is the ellipsis, which tells the reader that the name goes on.
    QVERIFY2(reason.contains(QChar(0x2026)), qPrintable(reason.left(300)));
    // The limit covers the whole sentence, not just the quoted name, against more than a million
    // characters in the file.
    QVERIFY2(reason.size() < 400, qPrintable(reason.left(300)));
}

// A phone writes its body but no lens: its lens is built in, and the database has none for it. The user
// reads what the database lacks, never that the phone has no built-in lens.
void TestCaf::unnamedLensReasonSaysWhatTheDatabaseLacks_data()
{
    // Each row gives the full sentence, so a change to the wording or to a translation has to be
    // made here too.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("reason");
    QTest::newRow("English") << "en" << "en_US"
                             << "The image does not name its lens, and the module database knows no lens for the camera N9.";
    QTest::newRow("German") << "de" << "de_DE"
                            << "Die Bilddaten nennen kein Objektiv, und die Moduldatenbank kennt kein Objektiv für die "
                               "Kamera N9.";
    QTest::newRow("French") << "fr" << "fr_FR"
                            << QStringLiteral("Les données de l’image n’indiquent pas l’objectif, et la base de données "
                                              "des modules ne connaît aucun objectif pour l’appareil photo N9.");
    // Glued by phrases: only the word joiners set apart, the text reads as written.
    QTest::newRow("Japanese") << "ja" << "ja_JP"
                              << QStringLiteral("この画像にはレンズの情報がなく、モジュールデータベースにはカメラ N9 の"
                                                "レンズが登録されていません。");
}

// The picture has a maker, a model and focal lengths but no lens name, and the shown reason is
// compared word for word in each language.
void TestCaf::unnamedLensReasonSaysWhatTheDatabaseLacks()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QString, reason);
    const QString photo = m_files.filePath("phone.jpg");
    zyxsamplegen::ExifFields fields;
    fields.make = "Nokia";
    fields.model = "N9";
    fields.focalLength = 2.9;
    fields.focalLengthIn35mmFilm = 28;
    std::string error;
    QVERIFY2(zyxsamplegen::writeJpegWithExif(photo.toStdString(), cv::Mat(64, 64, CV_8UC3, cv::Scalar(90, 90, 90)),
                                             fields, 90, &error),
             error.c_str());
    CAFModulesManager* manager = managerWithImage(photo);
    QVERIFY(manager);
    QVERIFY(manager->matchingModules().isEmpty());
    QString shown;
    {
        // The language applies while this object lives, so the reason has to be made inside the
        // block. The check of loaded() keeps a missing translation from being taken for a wrong
        // text.
        ShownLanguage shownLanguage(language, locale);
        QVERIFY(shownLanguage.loaded());
        shown = manager->noMatchReason();
    }
    manager->reset();
    // Only the word joiners are removed. A missing blank or a changed quotation mark still counts
    // as a difference.
    QCOMPARE(shown.remove(QChar(0x2060)), reason);
}

// The lens name the reason quotes stays whole on the palette's narrow lines, in every language: a line
// may break at its blanks, never after its "f/".
void TestCaf::lensNameBreaksAtItsBlanksOnly_data()
{
    // The rows need only the language: the lens is the same in each, and the sentence around it is
    // what changes the places where a line may break.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en" << "en_US";
    QTest::newRow("German") << "de" << "de_DE";
    QTest::newRow("French") << "fr" << "fr_FR";
    QTest::newRow("Japanese") << "ja" << "ja_JP";
}

// Finds the lens name in the shown reason and then walks through all places where Qt would allow a
// line break, failing at one inside the name that does not follow a blank.
void TestCaf::lensNameBreaksAtItsBlanksOnly()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    // No module exists for this lens, so the reason has to quote it. Its "f/0.9" has a slash and a
    // full stop, where a line might otherwise be broken.
    const QString lens = QStringLiteral("Zyx Imaginary 13mm f/0.9");
    const QString photo = m_files.filePath("imaginary-lens.jpg");
    std::string error;
    QVERIFY2(zyxsamplegen::writeJpegWithExif(
                 photo.toStdString(), cv::Mat(64, 64, CV_8UC3, cv::Scalar(90, 90, 90)),
                 zyxsamplegen::cameraOriginalExif("Canon", "Canon EOS 5D Mark III", lens.toStdString(), 13.0, 13), 90,
                 &error),
             error.c_str());
    CAFModulesManager* manager = managerWithImage(photo);
    QVERIFY(manager);
    QString shown;
    {
        ShownLanguage shownLanguage(language, locale);
        QVERIFY(shownLanguage.loaded());
        shown = manager->noMatchReason();
    }
    manager->reset();
    // The name as it stands in the reason, word joiners and all.
    QString pattern;
    // Each character may be followed by a word joiner, so the pattern finds the name with or
    // without them. The escape matters for the full stop in "0.9", which would otherwise stand for
    // any character.
    for (const QChar c : lens)
        pattern += QRegularExpression::escape(QString(c)) + QStringLiteral("\\x{2060}?");
    const QRegularExpressionMatch name = QRegularExpression(pattern).match(shown);
    // Without a match the start and end would both be -1, and the loop below would pass without
    // having checked a single place.
    QVERIFY2(name.hasMatch(), qPrintable(shown));
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, shown);
    // toNextBoundary() gives -1 after the last place, which ends the loop. A boundary is the index
    // of the character that would begin the new line.
    for (int at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
        // Breaks right before and right after the name are allowed, hence the strict comparisons.
        // Inside it, the character before the break decides: after "13mm " it is a blank and the
        // break is fine, after "f/" it is the slash and the test fails.
        if (at > name.capturedStart() && at < name.capturedEnd() && !shown.at(at - 1).isSpace())
            QFAIL(qPrintable(QStringLiteral("a line may break after \"%1\": %2").arg(shown.mid(name.capturedStart(), at - name.capturedStart()), shown)));
    }
}

// An identifier such as C100a_001 is read in parts: the number 100, the letter a and the version
// 001. The result is empty when no listed name can take the place of the given one.
void TestCaf::latestModuleName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("latest");
    // C200a_005 has the highest version but another number, so the choice is between 000 and 002
    // of C100a.
    QTest::newRow("higher version") << "C100a_001" << QStringList{"C100a_000", "C100a_002", "C200a_005"} << "C100a_002";
    QTest::newRow("version beats earlier letters") << "C100a_001" << QStringList{"C100b_001", "C100a_002"}
                                                   << "C100a_002";
    // The same two names as in the row above, in the other order and with the other result: the
    // order of the list counts here.
    QTest::newRow("later letters") << "C100a_001" << QStringList{"C100a_002", "C100b_001"} << "C100b_001";
    // A name with another number is never a successor, so nothing is found.
    QTest::newRow("other numbers only") << "C100a_001" << QStringList{"C200a_005"} << "";
    // The given name has a path in front and is no identifier, so it finds nothing, although
    // C100a_000 is in the list.
    QTest::newRow("no identifier") << "../C100a_001" << QStringList{"C100a_000"} << "";
}

void TestCaf::latestModuleName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, names);
    QFETCH(QString, latest);
    // The leading colons reach the free function; without them the name would mean this test
    // method, which hides it.
    QCOMPARE(::latestModuleName(name, names), latest);
}
