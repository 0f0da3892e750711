#pragma once
// The GUI automation script runner. For now it records the script path and the scriptable objects;
// running the script is still to come.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <boost/shared_ptr.hpp>

namespace ZYX_zox2 {

class CScripting
{
public:
    static boost::shared_ptr<CScripting> getInstance();

    // From here on the program is in scripting mode: message boxes are answered by the script.
    void setPathToScript(const QString& path);
    QString pathToScript() const { return m_scriptPath; }
    bool isScriptRunning() const { return !m_scriptPath.isEmpty(); }

    void makeObjectScriptable(const QString& name, QObject* object);
    QObject* scriptableObject(const QString& name) const { return m_objects.value(name); }

private:
    CScripting() = default;

    QString m_scriptPath;
    QHash<QString, QPointer<QObject>> m_objects;
};

} // namespace ZYX_zox2
