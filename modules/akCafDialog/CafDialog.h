#pragma once
// The calibration-module selection dialog: the user picks the module ("Zyx Optical Module") that fits
// the open image among the candidates that match its EXIF data; a module that is not installed or is
// out of date is downloaded first. Modes, fixed at construction by selectionMode:
//   0  choose among the candidates, or "None of the above"
//   1  the one candidate is out of date: update it, or "Use current version"
//   2  exactly one candidate is installed and current: exec answers at once without showing anything
// On return from exec the caller's string holds the chosen module name, or is empty.

#include "CafDialogForm.h"
#include "downloadManager.h"

#include "baseDialogs/BaseDialog.h"

#include <QList>
#include <QStringList>

class CCafItem;
class CCafBackuper;

class CCafDialog : public ZYX_zox2::CBaseDialog
{
    Q_OBJECT
public:
    CCafDialog(const QStringList& ids, QString* chosen, QWidget* parent = nullptr);
    ~CCafDialog() override;

    static int selectionMode(const QStringList& ids);

public slots:
    int exec() override;
    // For automation scripts, which find the dialog as "CafDialog".
    QString buttonText() const;
    int cafCount() const;
    QString cafName(int row) const;
    QString cafID(int row) const;
    int cafState(int row) const;
    bool isChecked(int row) const;
    void clickCaf(int row);
    void clickOK();

protected:
    void showEvent(QShowEvent* event) override;
    bool canUseInAATSignalService() const override { return true; }
    void done(int result) override;

private slots:
    void onItemSelected(CCafItem* item);
    void onPushButtonPressed();
    void onDownloaded();
    void onDownloadError(const QString& id, CDowloadManager::DownloadError error);

private:
    void createItems(const QStringList& ids);
    void addExtraItem();
    void adjustHeight();
    void acceptExtraItem();
    void processCheckedItem();
    CCafItem* row(int index) const;

    Ui_CafDialog ui;
    QList<CCafItem*> m_items;
    QString* m_chosen;
    CDowloadManager* m_downloadManager;
    bool m_downloading = false;
    int m_mode = 0;
    CCafBackuper* m_backuper = nullptr;
};
