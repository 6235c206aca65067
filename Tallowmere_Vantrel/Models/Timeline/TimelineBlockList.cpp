/*
 * Holds one timeline row's blocks for QML and exposes each field as a named role. set() compares a
 * new row list with the held one, so views get remove, change and insert notices only where rows
 * differ.
 */
#include "TimelineBlockList.h"

namespace vantrel {

// A flat list: a valid parent has no children.
int TimelineBlockList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant TimelineBlockList::data(const QModelIndex& index, int role) const {
    // Invalid or out-of-range indexes give an empty QVariant.
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const TimelineBlock& row = rows_[std::size_t(index.row())];
    switch (role) {
    case XRole: return row.x;
    case WidthRole: return row.width;
    case TextRole: return row.text;
    case IconRole: return row.icon;
    case HelpRole: return row.help;
    case KindRole: return row.kind;
    case SelectedRole: return row.selected;
    case ShowsContentRole: return row.showsContent;
    case IndexRole: return row.index;
    case IdRole: return row.id;
    case ValueRole: return row.value;
    case ImageRole: return row.image;
    default: return {};
    }
}

// The names QML delegates bind to. x, width, index and id get longer names (blockX, blockWidth,
// itemIndex, itemId).
QHash<int, QByteArray> TimelineBlockList::roleNames() const {
    return {{XRole, "blockX"},         {WidthRole, "blockWidth"}, {TextRole, "text"},
            {IconRole, "icon"},        {HelpRole, "help"},        {KindRole, "kind"},
            {SelectedRole, "selected"}, {ShowsContentRole, "showsContent"},
            {IndexRole, "itemIndex"},  {IdRole, "itemId"},        {ValueRole, "value"},
            {ImageRole, "image"}};
}

void TimelineBlockList::set(std::vector<TimelineBlock> rows) {
    // Rows present in both lists are compared one by one. With 5 rows held and 3 given, rows 3–4
    // are removed first, then rows 0–2 are checked.
    const std::size_t kept = std::min(rows.size(), rows_.size());
    const bool shrinks = rows.size() < rows_.size(), grows = rows.size() > rows_.size();
    if (shrinks) {
        beginRemoveRows({}, int(rows.size()), int(rows_.size()) - 1);
        rows_.resize(rows.size());
        endRemoveRows();
    }
    for (std::size_t i = 0; i < kept; ++i) {
        // The defaulted == compares every field, the image included, so an unchanged row sends
        // nothing.
        if (rows_[i] == rows[i]) continue;
        rows_[i] = std::move(rows[i]);
        emit dataChanged(index(int(i)), index(int(i)));
    }
    if (grows) {
        // New rows are appended after the kept ones; with 3 held and 5 given, rows 3–4 are
        // inserted.
        beginInsertRows({}, int(rows_.size()), int(rows.size()) - 1);
        for (std::size_t i = kept; i < rows.size(); ++i) rows_.push_back(std::move(rows[i]));
        endInsertRows();
    }
    // count is announced only when the size changes.
    if (shrinks || grows) emit countChanged();
}

} // namespace vantrel
