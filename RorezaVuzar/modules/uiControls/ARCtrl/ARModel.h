#pragma once
// Rows of the aspect-ratio combo: the ratios its owner gives and, on request, a custom section (a
// separator, "Add Custom…" and the ratios the user typed, newest first), kept in the settings store
// from one run to the next.

#include <QPair>
#include <QStringListModel>
#include <QValidator>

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
    // The text (larger side first, at most 10/1) and ratio of a typed W/H; empty and 0.0 when the text
    // is no such ratio. A side is a number of up to seven digits, with a point or a comma as its decimal
    // mark, in plain or full-width characters. Whole numbers are reduced (6/4 gives 3/2); numbers typed
    // with decimals keep the digits the user typed (4.5/3 gives 4.5/3 and 1.5).
    static QPair<QString, qreal> parseCustomRatio(const QString& text);
    int rowOfCustomText(const QString& text) const;
    // -1 removes every custom row; a custom row removes that one.
    void removeCustomRatio(int row = -1);
    static qint64 gcd(qint64 a, qint64 b);
    // Writes the custom rows to the settings store now (the destructor does it too).
    void saveCustomRatios() const;

    // What the edit field lets through: each key that may still lead to a ratio parseCustomRatio
    // reads, and Return on one it reads. The caller owns it.
    static QValidator* newCustomRatioRule();

private:
    struct Data;
    std::unique_ptr<Data> d;
};
