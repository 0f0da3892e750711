#pragma once
// One row of the component list: a component the user may tick for installation.
#include <QString>

class ZyxComponentInstallProp
{
public:
    ZyxComponentInstallProp(const QString& propID, bool checked, bool enabled, const QString& name);

    QString propID() const { return m_id; }
    bool isChecked() const { return m_bChecked; }
    void setChecked(bool checked) { m_bChecked = checked; }
    bool isEnabled() const { return m_bEnabled; }
    QString name() const { return m_name; }

private:
    QString m_id;
    bool m_bChecked;
    bool m_bEnabled;
    QString m_name;
};
