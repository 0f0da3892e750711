#pragma once
// File-system helpers: emptying a folder tree, comparing and validating names, moving a file to the
// trash, and packing or unpacking zip archives. Extraction never writes outside its target folder:
// an archive with an absolute entry name, a ".." step or a symbolic link is refused whole.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <string>

namespace ZYX_zox2 {

namespace FileManagement {
enum CompareCondition
{
    CompareFullPath = 0,
    CompareFileName = 1,
    CompareBaseName = 2
};
} // namespace FileManagement

// Deletes every file in the folder tree; the folders stay. False for a missing or an empty folder, or
// at the first file that cannot be deleted.
bool removeDirectoryContent(const QDir& folder);
// Compares the part of the two names that the condition picks, ignoring letter case.
bool isEqualFileOrDirNames(const QFileInfo& first, const QFileInfo& second, FileManagement::CompareCondition condition);
bool compareFileNames(const QString& first, const QString& second);
// A bare name (isPath false) or a path: no refused character, no part longer than 256, no "..".
bool validateFileName(const QString& name, bool isPath);
// 0 moved to the trash; 1 a folder on the path does not exist; 2 any other failure.
int moveFileToTrash(const QString& path);

bool CompressFiles(const QStringList& files, const QString& archivePath);
// Extracts the whole archive into the folder, creating it when missing; false when the archive cannot
// be read, is refused, or an entry cannot be written.
bool DecompressFiles(const QString& archivePath, const QString& folder);

} // namespace ZYX_zox2

// The same for callers that link by the plain symbol name: true only when the archive opened, had at
// least one entry and every entry was extracted.
extern "C" Q_DECL_EXPORT bool DecompressFiles(std::wstring& archivePath, std::wstring& folder);
