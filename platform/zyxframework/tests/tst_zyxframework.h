/*
 * Declares the one Qt Test class of the suite; its slots are defined in several source files,
 * named in the comments between the groups. Qt Test finds the slots through the meta-object and
 * runs them in the order they are declared here, after initTestCase. A slot whose name ends in
 * _data fills a table for the slot of the same name without that ending, which then runs once for
 * each row. The tests share one object and one temporary folder, so a file name used by one test
 * or row is still taken when the next one starts.
 */
#pragma once
// Tests of the image framework: values and Lua text, pixel buffers, image files, metadata and colour.

#include <QObject>
#include <QTemporaryDir>

// The slots are called by name through the meta-object, so the header has to go through moc. A
// test declared outside the private slots section would still compile, but Qt Test would never run
// it, and no failure would show that it is missing.
class TestZyxFramework : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this by its reserved name, once and before the first test. When a check in it
    // fails, the tests are not run at all, so a folder that could not be created shows up as one
    // failure here and not as many unrelated ones later.
    void initTestCase();

    // values_test.cpp
    void valueReads_data();
    // Fetches its columns by the names and types that its _data slot declares. The same holds for
    // each such pair, so a column renamed or retyped in one slot has to change in the other as
    // well.
    void valueReads();
    void dictionaryEntries();
    void dictionaryEqualityAndMerge();
    void luaRoundTrip_data();
    void luaRoundTrip();
    void luaBufferReuseAndText();
    void luaRejects_data();
    void luaRejects();

    // pixels_test.cpp
    void pixelDataBuffers();
    void imageFromPixelDataOutlivesBuffer();
    void bufferAfterAnotherComesCleared();
    void smallBufferGivenUpLeavesNoPages();
    void tileImageCopiesIntoRgb32();
    void tileImagePlanar();
    void threadGraphRunsInOrder();
    void loggingRoutes();

    // files_test.cpp
    void fileFormats_data();
    void fileFormats();
    void roundTrip_data();
    void roundTrip();
    void jpegColourResolutionFollowsQuality_data();
    void jpegColourResolutionFollowsQuality();
    void smallAndInfoLoads();
    void smallLoadOfProgressiveJpeg_data();
    void smallLoadOfProgressiveJpeg();
    void coarseLoad_data();
    void coarseLoad();
    void previewReductionIsThePyramidLevel_data();
    void previewReductionIsThePyramidLevel();
    void aReductionHeldToTheEndLeavesNoThread();
    void progressiveLoadsPeakMemory_data();
    void progressiveLoadsPeakMemory();
    void repeatedScansAreRefused_data();
    void repeatedScansAreRefused();
    void brokenFiles_data();
    void brokenFiles();
    void strayBytesAsLibjpegReadsThem_data();
    void strayBytesAsLibjpegReadsThem();
    void pathsNamingNoFileAreRefusedWithoutWaiting_data();
    void pathsNamingNoFileAreRefusedWithoutWaiting();
    void decoderWarningsAreBounded();
    void saveFailureKeepsTarget();
    void savedFileKeepsModeAndLink();
    void writerTakesRowsInBands_data();
    void writerTakesRowsInBands();
    void unfinishedWriterKeepsTarget();
    void saveFailuresNameTheirCause_data();
    void saveFailuresNameTheirCause();

    // metadata_test.cpp
    void metadataSurvivesSave_data();
    void metadataSurvivesSave();
    void oversizedProfileIsLeftOut_data();
    void oversizedProfileIsLeftOut();
    void paddedJpegIsReadWithoutItsPadding_data();
    void paddedJpegIsReadWithoutItsPadding();
    void unparsedMetadataSurvivesSave_data();
    void unparsedMetadataSurvivesSave();
    void sourceExifCarriedThroughSave();
    void tiffOwnTagsHoldWhatReadersTake_data();
    void tiffOwnTagsHoldWhatReadersTake();
    void iptcTimesKeepTheirForm_data();
    void iptcTimesKeepTheirForm();
    void loadOptionsAndSidecar();
    void rawRecognisedNotDecoded();
    void colourProfiles();
    void cameraBody();

    // metadata_bounds_test.cpp
    void sharedExifEntriesAreBounded_data();
    void sharedExifEntriesAreBounded();
    void makerNoteContentsAreBounded_data();
    void makerNoteContentsAreBounded();
    void makerNoteClaimedByManyEntriesIsReadOnce();
    void rawContainersAreBounded_data();
    void rawContainersAreBounded();
    void makerNoteHeadersAreReadWithinTheirBytes_data();
    void makerNoteHeadersAreReadWithinTheirBytes();
    void misreadMakerNotesAreBounded_data();
    void misreadMakerNotesAreBounded();
    void directoriesSharingBytesAreNotWalkedTwice();
    void costlyMetadataIsReadWithinTheCeiling_data();
    void costlyMetadataIsReadWithinTheCeiling();
    void metadataLeftOutIsToldWithThePicture_data();
    void metadataLeftOutIsToldWithThePicture();
    void xmpTooLargeForAJpegSegmentIsSavedWithoutItsLargestParts();
    void xmpOfManyPropertiesIsFittedToAJpegAtOnce();
    void exifTooLargeForAJpegSegmentIsSavedWithoutWhatDoesNotFit_data();
    void exifTooLargeForAJpegSegmentIsSavedWithoutWhatDoesNotFit();
    void jpegXmpBeyondItsBoundsIsNotParsed();
    void cutDirectoryChainIsLogged();
    void sideFileBesideUnparsedXmpIsTold();
    void jpegCommentsAndDensitySurviveSave();
    void xmpBeyondItsBoundsIsNotParsed_data();
    void xmpBeyondItsBoundsIsNotParsed();
    void deepSideFileIsLeftOutWithinTheCeiling_data();
    void deepSideFileIsLeftOutWithinTheCeiling();
    void namespacesOfAPictureGoWithItsReading();
    void aRawPreviewsXmpIsNotParsedHere();
    void tiffCutShortWhileItsMetadataIsRead_data();
    void tiffCutShortWhileItsMetadataIsRead();
    void fileSwappedForAPipeIsNotWaitedFor_data();
    void fileSwappedForAPipeIsNotWaitedFor();

    // metadata_check_test.cpp
    void honestMetadataIsKeptOnABusyMachine_data();
    void honestMetadataIsKeptOnABusyMachine();
    void metadataIsCheckedWithStandardDescriptorsClosed_data();
    void metadataIsCheckedWithStandardDescriptorsClosed();
    void aFloodingCheckingProgramEndsAtOnce_data();
    void aFloodingCheckingProgramEndsAtOnce();
    void aReadingIsEndedOnlyWhenItStandsStill_data();
    void aReadingIsEndedOnlyWhenItStandsStill();
    void aCheckingProgramEndedBySignalIsNotBlamedOnTheFile_data();
    void aCheckingProgramEndedBySignalIsNotBlamedOnTheFile();
    void aStoppedSpareReaderIsToldAsNotChecked_data();
    void aStoppedSpareReaderIsToldAsNotChecked();
    void aSpareReaderServesOneRequestAndIsReplaced_data();
    void aSpareReaderServesOneRequestAndIsReplaced();

    // xmp_namespaces_test.cpp
    void oneXmpNeverChangesHowAnotherReads_data();
    void oneXmpNeverChangesHowAnotherReads();
    void aSaveWritesEveryXmpPropertyItRead_data();
    void aSaveWritesEveryXmpPropertyItRead();
    void aSideFilePropertyReplacesThePicturesWhole_data();
    void aSideFilePropertyReplacesThePicturesWhole();
    void aPropertyIsKnownByItsNamespace_data();
    void aPropertyIsKnownByItsNamespace();
    void aSaveWritesAFormThatFits_data();
    void aSaveWritesAFormThatFits();
    void xmpBeyondAJpegSegmentIsToldBeforeTheSave();
    void aPacketThatFitsKeepsFittingWhole_data();
    void aPacketThatFitsKeepsFittingWhole();
    void aPacketBeyondAJpegSegmentLosesOnlyWhatTheQuestionNames_data();
    void aPacketBeyondAJpegSegmentLosesOnlyWhatTheQuestionNames();
    void metadataASaveCannotCarryIsToldAtTheOpen_data();
    void metadataASaveCannotCarryIsToldAtTheOpen();

    // colour_profile_test.cpp
    void colourProfilesBeyondTheBoundsAreRefused_data();
    void colourProfilesBeyondTheBoundsAreRefused();
    void colourProfileBounds_data();
    void colourProfileBounds();
    void aProfileNoConversionIsBuiltFromIsLeftOut_data();
    void aProfileNoConversionIsBuiltFromIsLeftOut();

    // calibration_test.cpp
    void calibrationDatabase();
    void hostileCalibrationDatabase_data();
    void hostileCalibrationDatabase();

private:
    // Joins name to the temporary folder and creates nothing. The name has to be relative: for an
    // absolute one QTemporaryDir warns and gives back an empty string.
    QString path(const QString& name) const;
    // Created with the test object and removed, with everything in it, when that object goes.
    // Files therefore stay for the whole run: a test can read back what it saved, but a side file
    // left by an earlier row would be picked up by a later picture of the same name, so rows need
    // file names of their own.
    QTemporaryDir m_dir;
};
