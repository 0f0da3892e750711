#pragma once
// A drop-down for choosing one of a list of named values and for adding a value by typing its name
// in place: choosing the last row opens a line edit; Return asks the owner, through
// requetToAppendData, whether to add the name and which value to attach.

#include <QVariant>
#include <QWidget>

#include <memory>

class AppendComboModel;

class AppendComboWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AppendComboWidget(QWidget* parent = nullptr);
    ~AppendComboWidget() override;

    // Not owned; the combo never inserts typed text itself.
    void setModel(AppendComboModel* model);
    void setEditHint(const QString& hint);
    void setEditRegExp(const QString& pattern);
    void setMaxVisibleItems(int count);
    // Whether a name that exists may be added again.
    void setDuplicatesEnabled(bool enabled);
    void setTextElideMode(Qt::TextElideMode mode);
    void blockComboSignals(bool block);
    int currentIndex() const;
    void setCurrentIndex(int row);
    QString itemText(int row) const;
    void setCurrentName(const QString& name);
    void setValues(const QVariantMap& values);
    void clearValues();
    void setValueByName(const QString& name, const QVariant& value);
    QVariant itemValue(int row) const;
    QStringList names() const;
    bool appendValue(const QString& name, const QVariant& value);
    int count() const;
    void setTopRow(int row);
    int indexOfName(const QString& name) const;

signals:
    // Emitted with accept true and an invalid value; a directly connected listener refuses by
    // clearing accept and supplies the value to attach.
    void requetToAppendData(QString name, bool& accept, QVariant& value);
    void currentValueChanged(QString name, QVariant value);

public slots:
    void setValueData(QString name, QVariant value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // A listener that opens a window of its own switches the focus-loss cancel off meanwhile.
    void onEnableEventFilter(bool enabled);
    void onObjectDestroyed(QObject* object);
    void onActivated(int row);
    void onCurrentIndexChanged(int row);

private:
    void startEditing();
    bool commitEntry();

    struct Data;
    std::unique_ptr<Data> d;
};
