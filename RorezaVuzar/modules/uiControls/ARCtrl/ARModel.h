#pragma once
// Rows of the aspect-ratio combo: the ratios its owner gives and, on request, a custom section (a
// separator, "Add Custom…" and the ratios the user typed, newest first), kept in the settings store
// from one run to the next.

#include <QPair>
#include <QStringListModel>

#include <memory>

class ARModel : public QStringListModel
{
    Q_OBJECT

public:
    ARModel(QObject* parent, const QList<QPair<QString, qreal>>& ratios, bool withCustom, int maxCustom);
    // Writes the custom rows to the settings store.
    ~ARModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Accepts one row at the first custom row only: the combo's insert path for a typed ratio.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Stores a typed ratio, normalised, as the newest custom row; drops the one beyond the cap.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Removes exactly the one row `row`.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The "Add Custom…" row; -2 without the custom section.
    int addCustomRow() const;
    // -1.0 outside the rows.
    qreal ratioAt(int row) const;
    // The first row whose ratio equals `ratio`, or -1.
    int findRatio(qreal ratio) const;
    // The reduced text (larger side first, at most 10/1) and ratio of a typed W/H; empty and 0.0
    // when the text is no such ratio.
    static QPair<QString, qreal> parseCustomRatio(const QString& text);
    int rowOfCustomText(const QString& text) const;
    // -1 removes every custom row; a custom row removes that one.
    void removeCustomRatio(int row = -1);
    static int gcd(int a, int b);
    // Writes the custom rows to the settings store now (the destructor does it too).
    void saveCustomRatios() const;

    // What the edit field lets through: two whole numbers of up to seven digits, no leading zero.
    static const char* const customRatioPattern;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
