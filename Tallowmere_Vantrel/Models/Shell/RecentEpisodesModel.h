#pragma once
// The sidebar's recent episodes as a list model for the views. Rows keep
// their place while only their contents change, so a status update does not
// rebuild the list under the pointer.

#include "Shell/SidebarRules.h"

#include <QAbstractListModel>

#include <algorithm>

#include <vector>

namespace vantrel {

class RecentEpisodesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        TitleRole,
        HelpRole,
        StatusRole,
        StatusLabelRole,
        ToneRole,
        SelectedRole,
        AccessibleNameRole,
    };

    explicit RecentEpisodesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows_.size()); }
    const std::vector<SidebarRules::RecentRow>& rows() const { return rows_; }
    void setRows(std::vector<SidebarRules::RecentRow> rows);

signals:
    void countChanged();

private:
    std::vector<SidebarRules::RecentRow> rows_;
};

} // namespace vantrel
