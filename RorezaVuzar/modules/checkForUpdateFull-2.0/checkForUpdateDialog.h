#pragma once
// Tells that a newer version exists and shows its release notes (plain or rich text, links open in
// the web browser). "Update" accepts, "Remind me later", Escape and the close box reject.

#include "checkForUpdateDialogForm.h"

#include "baseDialogs/BaseDialog.h"

class CCheckForUpdateDialog : public ZYX_zox2::CBaseDialog
{
    Q_OBJECT
public:
    CCheckForUpdateDialog(QWidget* parent, const QString& releaseNotes, const QString& newVersion);

    Ui_CheckForUpdateDialog ui;

protected:
    void showEvent(QShowEvent* event) override;
    bool canUseInAATSignalService() const override { return true; }

private:
    static void openLink(const QUrl& url);
};
