#pragma once
// One row of blocks or marks on the timeline for QML: each row a frame and
// what it shows. Rows are updated in place, so a redraw after an edit or a
// playhead tick touches only the blocks that changed.

#include <QAbstractListModel>
#include <QImage>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vantrel {

struct TimelineBlock {
    double x = 0;
    double width = 0;
    QString text{};
    QString icon{};
    QString help{};
    int kind = 0; // BlockKind
    bool selected = false;
    bool showsContent = true;
    int index = 0;  // the item's position in its list (parts: in the clip's parts)
    QString id{};   // B-roll and text overlays
    double value = 0; // a mark's own number: a cut's anchor, a filmstrip cell's output time
    QImage image{};   // a filmstrip cell's still; null until drawn
    bool operator==(const TimelineBlock&) const = default;
};

class TimelineBlockList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows of the clip timeline")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { XRole = Qt::UserRole + 1, WidthRole, TextRole, IconRole, HelpRole, KindRole, SelectedRole,
                ShowsContentRole, IndexRole, IdRole, ValueRole, ImageRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    const std::vector<TimelineBlock>& rows() const { return rows_; }
    // Changed rows are updated, extra rows added or removed at the end.
    void set(std::vector<TimelineBlock> rows);

signals:
    void countChanged();

private:
    std::vector<TimelineBlock> rows_;
};

} // namespace vantrel
