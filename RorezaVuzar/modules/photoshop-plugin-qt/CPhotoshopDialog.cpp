/*
 * Builds a fixed-size dialog with a title bar but no close button, and keeps the caller waiting in
 * a local event loop until the dialog finishes.
 */
#include "CPhotoshopDialog.h"

#include "ui_PhotoshopDialog.h"

#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/sharedConstants.h"

#include <QEventLoop>
#include <QLayout>

namespace ZYX_zox2 {

CPhotoshopDialog::CPhotoshopDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ui(new Ui_PhotoshopDialog)
{
    m_ui->setupUi(this);
    m_ui->label_2->setText(m_ui->label_2->text().arg(g_appTitle, g_appTitle));
    setWindowModality(Qt::WindowModal);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowTitle(g_appTitle);
    setCustomStyleSheet(this, false, QString());
}

CPhotoshopDialog::~CPhotoshopDialog() = default;

void CPhotoshopDialog::myExec(bool showUI)
{
    if (!showUI)
        setWindowOpacity(0);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    // Modality takes effect when a window is shown, so the window modality set by the constructor
    // has to be replaced before show().
    setWindowModality(Qt::NonModal);
    show();
    if (!parentWidget()) {
        raise();
        activateWindow();
    }
    loop.exec();
}

} // namespace ZYX_zox2
