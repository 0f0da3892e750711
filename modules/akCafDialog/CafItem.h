#pragma once
// One row of the module selection dialog: a radio button, the module's description, its installation
// state and, while the module downloads, a progress bar in place of the state. The extra row ("Use
// current version" or "None of the above") has no module and no state. Each radio button sits in its
// own row, so the dialog keeps the rows mutually exclusive.

#include <QString>
#include <QWidget>

class CProgressBar;
class QLabel;
class QRadioButton;

class CCafItem : public QWidget
{
    Q_OBJECT
public:
    enum State { Installed = 0, ToBeInstalled = 1, ToBeUpdated = 2 };

    CCafItem(const QString& moduleName, const QString& text, bool extra, QWidget* parent = nullptr);

    // Sets the radio button without a signal.
    void setChecked(bool checked);
    bool isChecked() const;
    // Clicks the radio button as a user would.
    void click();
    void focusButton();
    QString text() const;
    QString cafName() const { return m_moduleName; }
    int state() const { return m_state; }
    QString stateText() const;

    // The installation state of a module: installed (and current), to be installed, to be updated.
    static int moduleState(const QString& moduleName);

signals:
    void itemSelected(CCafItem* item);

public slots:
    void onProgressChanged(const QString& id, qint64 received, qint64 total);
    void hideProgress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onButtonToggled(bool checked);

private:
    QRadioButton* m_radioButton;
    QLabel* m_nameLabel;
    QLabel* m_stateLabel = nullptr;
    CProgressBar* m_progressBar;
    int m_state = ToBeInstalled;
    QString m_moduleName;
    // The description as the database holds it; the label shows it with its units held to their numbers.
    QString m_text;
};
