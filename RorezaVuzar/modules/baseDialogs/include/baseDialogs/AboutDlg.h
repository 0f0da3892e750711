#pragma once
// The product's about box: logos, tagline, product name, version line, links to our home
// page and patents page, the rights notice in a vertical strip and a Close button.

#include "baseDialogs/BaseDialog.h"

class Ui_aboutDlg;

namespace ZYX_zox2 {

class CAboutDlg : public CBaseDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // Shows the box and returns when it is closed; the box is not deleted.
    void myExec();
    // Appends one space and the text to the product name; an empty text changes nothing.
    void updateProductName(const QString& text);

private:
    Ui_aboutDlg* m_ui;
};

} // namespace ZYX_zox2
