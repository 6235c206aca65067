#pragma once
// The library screen's visible episodes as a list model for the grid and
// the list. Rows are replaced in place when only their texts change (a live
// status, a progress value), so cards and their covers are not made anew;
// a new set or order of episodes resets the model.

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class EpisodeRows : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { episodeRole = Qt::UserRole + 1, urlRole };

    explicit EpisodeRows(QObject* parent = nullptr);

    // Each row a map with at least "url".
    void setRows(const QVariantList& rows);
    const QVariantList& rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QVariantList rows_;
};

} // namespace vantrel
