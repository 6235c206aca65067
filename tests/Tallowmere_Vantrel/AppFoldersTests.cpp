#include "App/AppFolders.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(AppFolders, ChildProcessesGetTheTenFoldersAndNoColour) {
    QProcessEnvironment base;
    base.insert("PATH", "/somewhere/else");
    base.insert("LANG", "de_DE.UTF-8");
    const auto environment = AppFolders::childEnvironment(base, "/opt/vantrel/bin", "/home/ada");
    EXPECT_EQ(environment.value("PATH"),
              "/opt/vantrel/bin:/home/ada/.local/bin:/home/ada/.claude/local:/opt/homebrew/bin:/usr/local/bin:"
              "/home/ada/.npm-global/bin:/usr/bin:/bin:/usr/sbin:/sbin");
    EXPECT_EQ(environment.value("NO_COLOR"), "1");
    EXPECT_EQ(environment.value("LANG"), "de_DE.UTF-8");
}
