#pragma once
// The dialog the image editor shows while the user works in the application. It cannot be closed
// by the user: it ends when the application has ended.

#include <QDialog>

#include <memory>

class Ui_PhotoshopDialog;

namespace ZYX_zox2 {

class CPhotoshopDialog : public QDialog
{
public:
    explicit CPhotoshopDialog(QWidget* parent);
    ~CPhotoshopDialog() override;

    // Shows the dialog (fully transparent without UI) and runs a local event loop until the dialog
    // is finished (accept or done).
    void myExec(bool showUI);
    // Escape does not close the dialog.
    void reject() override {}

private:
    std::unique_ptr<Ui_PhotoshopDialog> m_ui;
};

} // namespace ZYX_zox2
