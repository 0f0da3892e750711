/*
 * Runs one installer page from host detection to the files left for the scripts. The first entry
 * detects the hosts, fills m_propList and sets the table's data source on it; later entries keep
 * that list. Leaving forward reads the ticks from the same list, asks to close running programs
 * and only then writes the component list and the destination files. The path field works beside
 * the table: a change of its text switches the next step on or off, and the text ends up in a file
 * of its own.
 */
#include "ZyxFindInstalledProgramsPane.h"

#include "AuxCheckApp.h"
#include "ZyxInstallerProgramListDataSource.h"
#include "installedHosts.h"
#include "setupData.h"

#include <ZyxInstaller/SystemFolders.h>
#include <ZyxWholeFile/WholeFile.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace {

// The setup files are written whole or not at all, as the program writes its own.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    // The error text and number stay here; callers learn only whether the write succeeded.
    std::string error;
    int systemError = 0;
    return Zyx::WriteWholeFile(QFile::encodeName(path).toStdString(), bytes.constData(), size_t(bytes.size()), &error,
                               &systemError);
}

} // namespace

namespace {
// The order counts: the seven Photoshop releases come first, so Elements 9 sits at index 7 and
// Elements 14 at index 12, which is where processInstalledComponents() picks them up.
const char* const imageEditorRows[] = {"photoshopcs3", "photoshopcs4", "photoshopcs5", "photoshopcs6",
                                       "photoshopcc", "photoshopcc2014", "photoshopcc2015", "phelements9",
                                       "phelements10", "phelements11", "phelements12", "phelements13",
                                       "phelements14"};
QStringList ids(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QLatin1String(name);
    return list;
}
} // namespace

ZyxFindInstalledProgramsPane::ZyxFindInstalledProgramsPane(QWidget* parent)
    : InstallerPane(parent), m_TableView(new QTableView(this)), m_pathField(new QLineEdit(this)),
      m_browsePath(new QPushButton(tr("Choose…"), this)), m_labelPath(new QLabel(this))
{
    setObjectName(QStringLiteral("ZyxFindInstalledProgramsPane"));
    m_TableView->setObjectName(QStringLiteral("m_TableView"));
    m_pathField->setObjectName(QStringLiteral("m_pathField"));
    m_browsePath->setObjectName(QStringLiteral("m_browsePath"));
    m_labelPath->setObjectName(QStringLiteral("m_labelPath"));

    m_TableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_TableView->setFocusPolicy(Qt::NoFocus);
    m_TableView->verticalHeader()->hide();
    m_TableView->horizontalHeader()->hide();
    m_TableView->setShowGrid(false);
    m_TableView->setAlternatingRowColors(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_TableView, 0, 0, 1, 3);
    layout->addWidget(m_labelPath, 1, 0);
    layout->addWidget(m_pathField, 1, 1);
    layout->addWidget(m_browsePath, 1, 2);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(1, 1);

    connect(m_browsePath, &QPushButton::clicked, this, &ZyxFindInstalledProgramsPane::browsePathButtonClicked);
}

// The widgets and the data source have the pane as their QObject parent, which deletes them.
ZyxFindInstalledProgramsPane::~ZyxFindInstalledProgramsPane() = default;

QString ZyxFindInstalledProgramsPane::title() const
{
    return tr("Select components to install");
}

void ZyxFindInstalledProgramsPane::didEnterPane(InstallerDirection)
{
    processInstalledComponents();
}

void ZyxFindInstalledProgramsPane::processInstalledComponents()
{
    // A null data source marks the first entry. Detection and row building run only then, so
    // coming back to the page neither doubles the rows nor resets the ticks.
    if (!m_dataSource) {
        m_photoshopInstallationChecked = false;
        m_labelPath->setText(tr("Photoshop plug-in destination:"));

        // For the rows below, an empty string means the host was not found. The strings themselves
        // go into the component list in leaveForward().
        m_lightroomInstalledVerList = InstalledHosts::lightroomVersionList();
        m_apertureInstalledVersion = InstalledHosts::apertureVersion();

        // Two ways of detection are used: CS3 to CS6 and Elements count as found when their
        // plug-in folder exists under this path, the CC releases when their bundle is found. The
        // bundle paths are kept because leaveForward() derives the plug-in folders from them.
        const QString support = SystemFolders::localApplicationSupport();
        auto folderFound = [&support](const char* release) {
            return InstalledHosts::imageEditorPlugInFolderExists(support, QLatin1String(release));
        };
        const bool cs3 = folderFound("CS3"), cs4 = folderFound("CS4"), cs5 = folderFound("CS5"),
                   cs6 = folderFound("CS6");
        // Has to run before the three bundle paths are tested, since it fills them.
        checkPhotoshopInstalled();
        const bool cc = !m_photoshopCCBundlePath.isEmpty(), cc2014 = !m_photoshopCC2014BundlePath.isEmpty(),
                   cc2015 = !m_photoshopCC2015BundlePath.isEmpty();
        // Index i stands for Elements 9 + i, so 0 is release 9 and 5 is release 14.
        bool elements[6];
        for (int i = 0; i < 6; ++i)
            elements[i] = InstalledHosts::imageEditorPlugInFolderExists(support,
                                                                        QStringLiteral("Elements %1").arg(9 + i));
        bool anyImageEditor = cs3 || cs4 || cs5 || cs6 || cc || cc2014 || cc2015;
        for (bool found : elements)
            anyImageEditor = anyImageEditor || found;

        m_pathField->setEnabled(anyImageEditor);
        m_browsePath->setEnabled(anyImageEditor);
        // A path already in the field locks it against typing, while the button keeps its state.
        // With an empty field the default is only remembered as the folder where
        // browsePathButtonClicked() starts; it is not shown in the field.
        if (!m_pathField->text().isEmpty())
            m_pathField->setEnabled(false);
        else
            m_defaultPhotoshopPluginPath = SystemFolders::productData();

        const bool lightroom = !m_lightroomInstalledVerList.isEmpty();
        const bool aperture = !m_apertureInstalledVersion.isEmpty();
        // The one flag sets both the tick and the enabled state: a host that was found starts
        // ticked and enabled, a missing one unticked and disabled.
        auto row = [this](const char* id, bool found, const QString& text) {
            m_propList.append(ZyxComponentInstallProp(QLatin1String(id), found, found, text));
        };
        // This row departs from that pairing: it is ticked but not enabled, whatever hosts were
        // found.
        m_propList.append(ZyxComponentInstallProp(QStringLiteral("standalone"), true, false,
                                                  tr("standalone application")));
        row("lightroom", lightroom, tr("Lightroom plug-in"));
        row("aperture", aperture, tr("Aperture plug-in"));
        row("photoshopcs3", cs3, tr("Photoshop CS3 plug-in"));
        row("photoshopcs4", cs4, tr("Photoshop CS4 plug-in"));
        row("photoshopcs5", cs5, tr("Photoshop CS5 plug-in"));
        row("photoshopcs6", cs6, tr("Photoshop CS6 plug-in"));
        row("photoshopcc", cc, tr("Photoshop CC plug-in"));
        row("photoshopcc2014", cc2014, tr("Photoshop CC 2014 plug-in"));
        row("photoshopcc2015", cc2015, tr("Photoshop CC 2015 plug-in"));
        for (int i = 0; i < 6; ++i)
            row(imageEditorRows[7 + i], elements[i], tr("Photoshop Elements %1 plug-in").arg(9 + i));

        // Made after the last row is appended, and given the address of the list, since
        // leaveForward() takes the ticks from m_propList itself.
        m_dataSource = new ZyxInstallerProgramListDataSource(&m_propList, this);
        m_dataSource->setParent(this);
        connect(m_pathField, &QLineEdit::textChanged, this, &ZyxFindInstalledProgramsPane::pathFieldValEditingEnded);
    }
    // The model has to be set before the resize modes, because the header has no sections to apply
    // them to until the model brings its columns. The modes shape the columns even though the
    // header is hidden.
    if (m_TableView->model() != m_dataSource) {
        m_TableView->setModel(m_dataSource);
        m_TableView->horizontalHeader()->setSectionResizeMode(ZyxInstallerProgramListDataSource::checkColumn,
                                                              QHeaderView::ResizeToContents);
        m_TableView->horizontalHeader()->setSectionResizeMode(ZyxInstallerProgramListDataSource::titleColumn,
                                                              QHeaderView::Stretch);
    }
}

void ZyxFindInstalledProgramsPane::checkPhotoshopInstalled()
{
    // The bundle search runs once; later calls keep the paths it found, empty ones included.
    if (m_photoshopInstallationChecked)
        return;
    m_photoshopInstallationChecked = true;
    const InstalledHosts::PhotoshopBundles bundles = InstalledHosts::photoshopBundles();
    m_photoshopCCBundlePath = bundles.cc;
    m_photoshopCC2014BundlePath = bundles.cc2014;
    m_photoshopCC2015BundlePath = bundles.cc2015;
}

bool ZyxFindInstalledProgramsPane::shouldExitPane(InstallerDirection direction)
{
    // Going back skips the questions and the files. Going forward, the base class is asked only
    // once leaveForward() has agreed.
    if (direction == InstallerDirectionForward && !leaveForward())
        return false;
    return InstallerPane::shouldExitPane(direction);
}

bool ZyxFindInstalledProgramsPane::leaveForward()
{
    QMap<QString, bool> ticked;
    for (const ZyxComponentInstallProp& row : m_propList)
        ticked.insert(row.propID(), row.isChecked());

    const QString yes = tr("Yes");
    const QString no = tr("No");
    const QString format = tr("You need to close %1 to continue.");
    struct Question
    {
        QStringList identifiers;
        QString name;
        QString bundleIdentifier;
        // True passes null in place of the ticks, so the question no longer depends on any row.
        bool always;
    };
    // An empty string takes no part in the matching: Lightroom is looked for by name alone,
    // Elements by bundle identifier alone. The seven Photoshop rows share one question, asked if
    // at least one of them is ticked.
    const QList<Question> questions{
        {ids({"lightroom"}), QStringLiteral("Lightroom"), QString(), false},
        {ids({"aperture"}), QStringLiteral("Aperture"), QString(), false},
        {ids({"photoshopcs3", "photoshopcs4", "photoshopcs5", "photoshopcs6", "photoshopcc", "photoshopcc2014",
              "photoshopcc2015"}),
         QStringLiteral("Photoshop"), QString(), false},
        {ids({"phelements9", "phelements10", "phelements11", "phelements12", "phelements13", "phelements14"}),
         QString(), QStringLiteral("com.adobe.PhotoshopElements"), false},
        {ids({"standalone"}), QStringLiteral("Zyx Orthix 2"), QStringLiteral("com.zyx-labs.zox2.standalone"), true},
    };
    // The questions come before the first write, so a no leaves the setup folder as it was.
    for (const Question& q : questions) {
        if (!AuxCheckApp(q.always ? nullptr : &ticked, &q.identifiers, &q.name, &q.bundleIdentifier, &yes, &no,
                         &format))
            return false;
    }

    const QString data = SetupData::componentList(m_propList, m_lightroomInstalledVerList, m_apertureInstalledVersion);
    // The plug-in folder of each ticked image-editor release whose bundle was found, by file name.
    QList<QPair<QString, QString>> ccFolders;
    const struct
    {
        const char* id;
        const char* file;
        const QString& bundle;
    } ccReleases[] = {{"photoshopcc", "zyx-photoshop-cc-dest.txt", m_photoshopCCBundlePath},
                      {"photoshopcc2014", "zyx-photoshop-cc2014-dest.txt", m_photoshopCC2014BundlePath},
                      {"photoshopcc2015", "zyx-photoshop-cc2015-dest.txt", m_photoshopCC2015BundlePath}};
    // Both conditions are needed, as the folder is worked out from the bundle path. With CC 2014
    // ticked and its bundle found, the list gains zyx-photoshop-cc2014-dest.txt paired with that
    // bundle's plug-in folder.
    for (const auto& release : ccReleases) {
        if (ticked.value(QLatin1String(release.id)) && !release.bundle.isEmpty())
            ccFolders.append({QLatin1String(release.file), SetupData::plugInFolder(release.bundle)});
    }

    // File names are appended to this path with no separator, so it has to end in one. mkpath()
    // also succeeds on a folder that already exists, and the permissions are then set on that one
    // too.
    const QString folder = SystemFolders::setupData();
    // The folder is the user's alone: its parent is the private runtime folder.
    if (folder.isEmpty() || !QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return true;
    if (!data.isEmpty()) {
        const QByteArray bytes = data.toUtf8();
        // Of all the writes, this is the one whose failure keeps the user on the page. An empty
        // component list writes no file and raises no message.
        if (!writeWhole(folder + QStringLiteral("Data"), bytes)) {
            QMessageBox box;
            box.setText(tr("Failed to install. Please delete the following directory: %1").arg(folder));
            box.addButton(tr("Close"), QMessageBox::AcceptRole);
            box.exec();
            return false;
        }
    }
    writeSetupFiles(folder, ccFolders);
    return true;
}

void ZyxFindInstalledProgramsPane::writeSetupFiles(const QString& folder,
                                                   const QList<QPair<QString, QString>>& ccFolders)
{
    // Failures here leave the user free to go on: the scripts fall back to their own defaults.
    for (const auto& [fileName, plugInFolder] : ccFolders) {
        writeWhole(folder + fileName, plugInFolder.toUtf8());
    }
    // The data source is null until the page has been entered. An empty field writes no
    // destination file.
    if (m_dataSource && !m_pathField->text().isEmpty()) {
        writeWhole(folder + QStringLiteral("zyx-photoshop-dest.txt"), m_pathField->text().toUtf8());
    }
}

void ZyxFindInstalledProgramsPane::browsePathButtonClicked()
{
    const QString start = m_pathField->text().isEmpty() ? m_defaultPhotoshopPluginPath : m_pathField->text();
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Select the Photoshop plug-in destination folder"),
                                                             start, QFileDialog::ShowDirsOnly);
    // Cancelling the dialog returns an empty string, which must not wipe a path chosen before.
    if (chosen.isEmpty() || chosen == m_pathField->text())
        return;
    m_pathField->setText(chosen);  // textChanged runs pathFieldValEditingEnded
}

void ZyxFindInstalledProgramsPane::pathFieldValEditingEnded()
{
    // Runs on every change of the text, typed or set by the browse button, not just when editing
    // ends. Clearing the field therefore disables the next step at once, but a field that was
    // never changed does not get here.
    setNextEnabled(!m_pathField->text().isEmpty());
}
