/*
 * Holds the library's visible rows as a QML list model. setRows compares the incoming list with
 * the held one by each row's "url", in order. A different count or order resets the model.
 * Otherwise only rows whose maps differ are replaced and reported through dataChanged for the
 * episode role, so existing delegates stay alive.
 */
#include "Library/EpisodeRows.h"

#include <QVariantMap>

namespace vantrel {
namespace {
QString urlOf(const QVariant& row) { return row.toMap().value(QStringLiteral("url")).toString(); }
} // namespace

EpisodeRows::EpisodeRows(QObject* parent) : QAbstractListModel(parent) {}

void EpisodeRows::setRows(const QVariantList& rows) {
    bool sameEpisodes = rows.size() == rows_.size();
    for (qsizetype i = 0; sameEpisodes && i < rows.size(); ++i) sameEpisodes = urlOf(rows[i]) == urlOf(rows_[i]);
    if (!sameEpisodes) {
        const bool countChanges = rows.size() != rows_.size();
        beginResetModel();
        rows_ = rows;
        endResetModel();
        // countChanged is sent only after a reset that changed the size, because in-place updates
        // keep the count.
        if (countChanges) emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] == rows_[i]) continue;
        rows_[i] = rows[i];
        const QModelIndex changed = index(static_cast<int>(i));
        emit dataChanged(changed, changed, {episodeRole});
    }
}

int EpisodeRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant EpisodeRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    if (role == episodeRole) return rows_[index.row()];
    if (role == urlRole) return urlOf(rows_[index.row()]);
    return {};
}

QHash<int, QByteArray> EpisodeRows::roleNames() const { return {{episodeRole, "episode"}, {urlRole, "url"}}; }

} // namespace vantrel
