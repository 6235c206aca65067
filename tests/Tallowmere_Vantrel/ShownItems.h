#pragma once
// Finding what a window shows, for the screen tests: the visible items of a
// name in reading order, and their texts.

#include "Harness/ShownItem.h"

#include <QQuickItem>
#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

namespace vantrel::test {

// Shown items of that name below `root`, top to bottom, then left to right.
// A hidden or fully transparent item, and all it holds, is not shown: the
// user neither sees it nor should a test click it.
inline std::vector<QQuickItem*> shownItems(QQuickItem* root, const QString& name) {
    std::vector<QQuickItem*> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!ShownItem::showsItself(*item)) return;
        if (item->objectName() == name) found.push_back(item);
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(root);
    std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene({0, 0}), pb = b->mapToScene({0, 0});
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return found;
}

// The first of those items, or none.
inline QQuickItem* firstShownItem(QQuickItem* root, const QString& name) {
    const std::vector<QQuickItem*> items = shownItems(root, name);
    return items.empty() ? nullptr : items.front();
}

// The `text` of each of those items, in the same order.
inline std::vector<QString> shownTexts(QQuickItem* root, const QString& name) {
    std::vector<QString> texts;
    for (QQuickItem* item : shownItems(root, name)) texts.push_back(item->property("text").toString());
    return texts;
}

} // namespace vantrel::test
