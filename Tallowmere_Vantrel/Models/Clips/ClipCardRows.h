#pragma once
// The cards of a clips grid as a list model. A row whose clip stays in place
// is updated in place when its texts change, and clips that come or go are
// inserted or removed, so the cards of other clips (and a playing preview)
// are kept; only a new order of the kept clips resets the model.

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class ClipCardRows : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { cardRole = Qt::UserRole + 1, clipIdRole };

    explicit ClipCardRows(QObject* parent = nullptr);

    // Each row a map with at least "clipId".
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
