/*
 * Keeps a list model of clip cards in step with a new list of rows by comparing their clipId
 * values. Views see separate removals, insertions and changes whenever the surviving clips keep
 * their order, and a full reset otherwise.
 */
#include "Clips/ClipCardRows.h"

#include <QSet>
#include <QVariantMap>

namespace vantrel {
namespace {
QString idOf(const QVariant& row) { return row.toMap().value(QStringLiteral("clipId")).toString(); }
} // namespace

ClipCardRows::ClipCardRows(QObject* parent) : QAbstractListModel(parent) {}

void ClipCardRows::setRows(const QVariantList& rows) {
    const qsizetype before = rows_.size();
    QSet<QString> wanted;
    for (const QVariant& row : rows) wanted.insert(idOf(row));

    // Clips that left: removed from the end backwards so indexes hold.
    for (qsizetype i = rows_.size() - 1; i >= 0; --i) {
        if (wanted.contains(idOf(rows_[i]))) continue;
        beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
        rows_.removeAt(i);
        endRemoveRows();
    }

    // The kept clips must keep their order; otherwise the whole list is new.
    QSet<QString> kept;
    for (const QVariant& row : rows_) kept.insert(idOf(row));
    QStringList keptOrder;
    for (const QVariant& row : rows)
        if (kept.contains(idOf(row))) keptOrder.push_back(idOf(row));
    // Old [a, b] and new [b, a] keep both clips but in another order, so the model is reset.
    bool sameOrder = keptOrder.size() == rows_.size();
    for (qsizetype i = 0; sameOrder && i < rows_.size(); ++i) sameOrder = keptOrder[i] == idOf(rows_[i]);
    // Kept ids and rows differ in count only when ids repeat, which the row-by-row walk can't
    // place, so that case resets too.
    if (!sameOrder || kept.size() != rows_.size()) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    } else {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Old [a, b, c] and new [a, x, c]: b is removed, giving [a, c]; at index 1, x doesn't
            // match c and is inserted, and c then lines up at index 2.
            if (i < rows_.size() && idOf(rows_[i]) == idOf(rows[i])) {
                if (rows_[i] == rows[i]) continue;
                rows_[i] = rows[i];
                const QModelIndex changed = index(static_cast<int>(i));
                // Only cardRole is announced, since the id, and with it clipIdRole, is unchanged.
                emit dataChanged(changed, changed, {cardRole});
                continue;
            }
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(i));
            rows_.insert(i, rows[i]);
            endInsertRows();
        }
    }
    // before was taken ahead of the removals, so countChanged fires only when the final size
    // differs.
    if (rows_.size() != before) emit countChanged();
}

// A flat list: any valid parent has no children.
int ClipCardRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ClipCardRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    if (role == cardRole) return rows_[index.row()];
    if (role == clipIdRole) return idOf(rows_[index.row()]);
    return {};
}

QHash<int, QByteArray> ClipCardRows::roleNames() const { return {{cardRole, "card"}, {clipIdRole, "clipId"}}; }

} // namespace vantrel
