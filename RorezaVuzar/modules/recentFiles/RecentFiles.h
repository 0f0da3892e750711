#pragma once
// The images opened last, at most 8, most recent first: kept in the settings store, listed in the
// "Recent Images" menu and offered to the start screen. On a first start (until the program has once
// closed normally) an empty list is filled with the sample pictures.

#include "IRecentFilesProviderInterface.h"

#include <QMenu>
#include <QStringList>

class QAction;
class QSignalMapper;

class CRecentFiles : public QMenu, public IRecentFilesProviderInterface
{
    Q_OBJECT
public:
    static const int maxCount = 8;

    CRecentFiles(QWidget* messageParent, QWidget* parent);
    // Stores the list.
    ~CRecentFiles() override;

    virtual const QStringList& recentFiles() override { return fileList; }
    virtual QObject* object() override { return this; }
    virtual bool openRecentFile(const QString& path) override;
    virtual void removeRecentFile(int index) override;

    // Puts the path first; an entry already listed moves up, else the oldest of 8 is dropped.
    void addRecentFile(const QString& path);
    // The action that carries the menu: enabled while the list is not empty.
    void setMenuAction(QAction* action);
    void clearRecentFiles();

signals:
    void openFile(const QString& path);

private slots:
    void onRecentFileClicked(int index);

private:
    void loadList();
    void rebuildMenu();
    QString menuText(int index) const;

    QStringList fileList;
    QAction* menuAction = nullptr;
    QSignalMapper* mapper = nullptr;
    QWidget* messageParent = nullptr;
    // Pixels kept free beside a menu text.
    int textMargin = 45;
};
