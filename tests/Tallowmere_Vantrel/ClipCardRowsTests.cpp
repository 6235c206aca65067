// The clip grid's list model: clips that stay keep their rows (updated in
// place), clips that come or go are inserted or removed, and only a new order
// of the kept clips starts the list afresh.

#include "Clips/ClipCardRows.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Each card becomes a map with `clipId` and `title`, the shape `setRows` takes.
QVariantList rowsOf(const std::vector<std::pair<QString, QString>>& cards) {
    QVariantList rows;
    for (const auto& [id, title] : cards) rows << QVariantMap{{"clipId", id}, {"title", title}};
    return rows;
}

// Reads back the ids in row order through `clipIdRole`.
QStringList idsIn(const ClipCardRows& model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row), ClipCardRows::clipIdRole).toString();
    return ids;
}

} // namespace

TEST(ClipCardRows, KeepsRowsOfClipsThatStayAndMovesOnlyWhatChanged) {
    ClipCardRows model;
    model.setRows(rowsOf({{"c01", "One"}, {"c02", "Two"}, {"c03", "Three"}}));
    // The spies are attached after the first fill, so the initial three rows are not counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counted(&model, &ClipCardRows::countChanged);

    struct Step {
        const char* what;
        std::vector<std::pair<QString, QString>> cards;
        int resets, inserted, removed, changed, counted;
    };
    // The steps build on each other, each starting from the rows the previous step left. Only a
    // change in order among kept clips (c03 moved first) resets the model. That reset changes no
    // count, since there are three rows before and after.
    const Step steps[] = {
        {"the same rows tell nothing", {{"c01", "One"}, {"c02", "Two"}, {"c03", "Three"}}, 0, 0, 0, 0, 0},
        {"a new title changes that row only", {{"c01", "One"}, {"c02", "Deux"}, {"c03", "Three"}}, 0, 0, 0, 1, 0},
        {"a clip found while others stay is inserted", {{"c01", "One"}, {"c04", "Four"}, {"c02", "Deux"}, {"c03", "Three"}},
         0, 1, 0, 0, 1},
        {"a deleted clip is removed", {{"c01", "One"}, {"c04", "Four"}, {"c03", "Three"}}, 0, 0, 1, 0, 1},
        {"a new order starts afresh", {{"c03", "Three"}, {"c01", "One"}, {"c04", "Four"}}, 1, 0, 0, 0, 0},
        {"everything gone", {}, 0, 0, 3, 0, 1},
    };
    // Each spy is cleared before its step, so the counts are per step, not running totals.
    for (const Step& step : steps) {
        resets.clear();
        inserted.clear();
        removed.clear();
        changed.clear();
        counted.clear();
        model.setRows(rowsOf(step.cards));
        QStringList wanted;
        for (const auto& card : step.cards) wanted << card.first;
        EXPECT_EQ(idsIn(model), wanted) << step.what;
        EXPECT_EQ(resets.count(), step.resets) << step.what;
        EXPECT_EQ(inserted.count(), step.inserted) << step.what;
        EXPECT_EQ(removed.count(), step.removed) << step.what;
        EXPECT_EQ(changed.count(), step.changed) << step.what;
        EXPECT_EQ(counted.count(), step.counted) << step.what;
    }
}
