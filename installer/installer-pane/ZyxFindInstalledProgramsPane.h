#pragma once
// The installer page "Select components to install": finds the host programs, lists the product's
// components with a tick each, lets the user choose the image-editor plug-in folder, asks to close
// running hosts, and leaves the choices in the setup folder for the installer's scripts.
#include <ZyxInstaller/InstallerPane.h>

#include "ZyxComponentInstallProp.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ZyxInstallerProgramListDataSource;

class ZyxFindInstalledProgramsPane : public InstallerPane
{
    Q_OBJECT
public:
    explicit ZyxFindInstalledProgramsPane(QWidget* parent = nullptr);
    ~ZyxFindInstalledProgramsPane() override;

    QString title() const override;
    void didEnterPane(InstallerDirection direction) override;
    bool shouldExitPane(InstallerDirection direction) override;

    const QList<ZyxComponentInstallProp>& rows() const { return m_propList; }

public slots:
    void browsePathButtonClicked();
    void pathFieldValEditingEnded();

private:
    void processInstalledComponents();
    void checkPhotoshopInstalled();
    bool leaveForward();
    void writeSetupFiles(const QString& folder, const QList<QPair<QString, QString>>& ccFolders);

    QTableView* m_TableView;
    ZyxInstallerProgramListDataSource* m_dataSource = nullptr;
    QList<ZyxComponentInstallProp> m_propList;
    QString m_lightroomInstalledVerList;
    QString m_apertureInstalledVersion;
    QString m_defaultPhotoshopPluginPath;
    QLineEdit* m_pathField;
    QPushButton* m_browsePath;
    QLabel* m_labelPath;
    QString m_photoshopCCBundlePath;
    QString m_photoshopCC2014BundlePath;
    QString m_photoshopCC2015BundlePath;
    bool m_photoshopInstallationChecked = false;
};
