#include "Shell/DoneNotifications.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace vantrel;
using DoneNotifications::Notice;

TEST(DoneNotifications, ClipsReadyOnlyInTheBackground) {
    using DoneNotifications::clipsReady;
    EXPECT_EQ(clipsReady(1, "Talk", false, true), (Notice{"Your clips are ready", "1 clip from Talk"}));
    EXPECT_EQ(clipsReady(4, "Talk", false, true), (Notice{"Your clips are ready", "4 clips from Talk"}));
    EXPECT_EQ(clipsReady(0, "Talk", false, true), std::nullopt);
    EXPECT_EQ(clipsReady(2, "Talk", true, true), std::nullopt);
    EXPECT_EQ(clipsReady(2, "Talk", false, false), std::nullopt);
}

TEST(DoneNotifications, DownloadedAlsoInTheForeground) {
    using DoneNotifications::linkReady;
    EXPECT_EQ(linkReady("Big Talk", true), (Notice{"Downloaded", "Big Talk is in Episodes, ready to set up."}));
    EXPECT_EQ(linkReady("Big Talk", false), std::nullopt);
}

TEST(DoneNotifications, WithoutADesktopIdentityNothingIsPosted) {
    std::vector<Notice> posted;
    DoneNotifications::setPoster([&](const Notice& notice) { posted.push_back(notice); });
    DoneNotifications::notifyLinkReady("Talk");
    DoneNotifications::notifyClipsReady(3, "Talk");
    EXPECT_TRUE(posted.empty());

    QGuiApplication::setDesktopFileName("tallowmere-vantrel-tests");
    DoneNotifications::notifyLinkReady("Talk");
    DoneNotifications::notifyLinkReady("Talk");
    QGuiApplication::setDesktopFileName({});
    DoneNotifications::setPoster({});
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].title, "Downloaded");
}
