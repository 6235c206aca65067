/*
 * Exposes a vector of sidebar rows as a flat list model. The views read it through the named
 * roles. setRows compares the new rows with the held ones by URL, in order. If the episodes are
 * the same, it updates only the rows that changed; otherwise it resets the whole model.
 */
#include "Shell/RecentEpisodesModel.h"

namespace vantrel {

RecentEpisodesModel::RecentEpisodesModel(QObject* parent) : QAbstractListModel(parent) {}

// A flat list: any valid parent has no child rows.
int RecentEpisodesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RecentEpisodesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const SidebarRules::RecentRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case UrlRole: return row.url;
    case Qt::DisplayRole:
    // DisplayRole and TitleRole both give the title, so plain views and role-based views show the
    // same text.
    case TitleRole: return row.title;
    case HelpRole: return row.help;
    // Enums are returned as int so the views receive a plain number.
    case StatusRole: return int(row.status);
    case StatusLabelRole: return row.statusLabel();
    case ToneRole: return int(row.tone());
    case SelectedRole: return row.selected;
    case AccessibleNameRole: return row.accessibleName();
    default: return {};
    }
}

QHash<int, QByteArray> RecentEpisodesModel::roleNames() const {
    return {{UrlRole, "url"},         {TitleRole, "title"},           {HelpRole, "help"},
            {StatusRole, "status"},   {StatusLabelRole, "statusLabel"}, {ToneRole, "tone"},
            {SelectedRole, "selected"}, {AccessibleNameRole, "accessibleName"}};
}

void RecentEpisodesModel::setRows(std::vector<SidebarRules::RecentRow> rows) {
    // The episodes count as the same only with equal length and the same URL at each position; the
    // same rows in a new order cause a full reset.
    const bool sameEpisodes = rows.size() == rows_.size() &&
                              std::equal(rows.begin(), rows.end(), rows_.begin(),
                                         [](const auto& a, const auto& b) { return a.url == b.url; });
    if (!sameEpisodes) {
        const bool countChanges = rows.size() != rows_.size();
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        // countChanged follows the reset and is sent only when the length differs.
        if (countChanges) emit countChanged();
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows equal by == are skipped; each changed row gets its own dataChanged covering all
        // roles.
        if (rows[i] == rows_[i]) continue;
        rows_[i] = std::move(rows[i]);
        const QModelIndex changed = index(static_cast<int>(i));
        emit dataChanged(changed, changed);
    }
}

} // namespace vantrel
