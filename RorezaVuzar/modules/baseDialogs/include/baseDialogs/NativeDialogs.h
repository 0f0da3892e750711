#pragma once
// The single place that asks the user for files and folders. While an automation script runs, each
// request returns the answer the script prepared through the object registered as "nativeDialogs"
// and forgets it; a request without one fails the script. The prepared answer "cancel" (for the list:
// a list holding only it) closes the dialog without a choice, as a user's Cancel does.

#include <QFileDialog>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <boost/shared_ptr.hpp>

namespace ZYX_zox2 {

class CNativeDialogs : public QObject
{
    Q_OBJECT
public:
    static boost::shared_ptr<CNativeDialogs> getInstance();

    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            QString* selectedFilter = nullptr, QFileDialog::Options options = {});
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, QString* selectedFilter = nullptr,
                                 QFileDialog::Options options = {});
    // The folder may also be a proposed path: its last part is then offered as the file name.
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folderOrPath,
                            const QString& filter, QString* selectedFilter = nullptr,
                            QFileDialog::Options options = {});
    QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder,
                                 QFileDialog::Options options = {});

    Q_INVOKABLE void setOpenFileName(const QString& path) { m_openFileName = path; }
    Q_INVOKABLE void setOpenFileNames(const QVariantList& paths);
    Q_INVOKABLE void setSaveFileName(const QString& path) { m_saveFileName = path; }
    Q_INVOKABLE void setExistingDirectory(const QString& path) { m_existingDirectory = path; }
    // The camera-original file the original-file dialog asks for ("cancel": the dialog's Cancel).
    Q_INVOKABLE void setOriginalFileName(const QString& path) { m_originalFileName = path; }
    // The prepared original file, taken once; false when the script prepared none.
    bool takeOriginalFileName(QString* path);
    // The prepared save name, taken (empty when none is prepared): a command whose dialog comes later
    // keeps the answer prepared before it, whatever is prepared for the next one meanwhile.
    QString takeSaveFileName();

private:
    CNativeDialogs() = default;

    QString m_openFileName;
    QString m_saveFileName;
    QString m_existingDirectory;
    QString m_originalFileName;
    QStringList m_openFileNames;
};

} // namespace ZYX_zox2
