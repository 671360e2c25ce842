#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <vector>

namespace tarnvik::ui {

// Lines of text, each with a check box, all ticked at first. A view of it
// ticks and unticks a row with a click on its box or with Space.
class TickedList : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TickedList(QStringList lines, QObject* parent = nullptr);

    // Whether each line is ticked, in the order of the lines.
    const std::vector<bool>& ticked() const { return ticked_; }
    std::size_t tickedCount() const { return tickedCount_; }
    void tickAll(bool ticked);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void tickedChanged();

private:
    QStringList lines_;
    std::vector<bool> ticked_;
    std::size_t tickedCount_;
};

} // namespace tarnvik::ui
