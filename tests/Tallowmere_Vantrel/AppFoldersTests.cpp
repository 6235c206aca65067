#include "App/AppFolders.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(AppFolders, ChildProcessesGetTheLinuxFoldersAndNoColour) {
    QProcessEnvironment base;
    base.insert("PATH", "/somewhere/else");
    base.insert("LANG", "de_DE.UTF-8");
    const auto environment = AppFolders::childEnvironment(base, "/opt/vantrel/bin", "/home/ada");
    EXPECT_EQ(environment.value("PATH"),
              "/opt/vantrel/bin:/home/ada/.local/bin:/home/ada/.npm-global/bin:/home/linuxbrew/.linuxbrew/bin:"
              "/snap/bin:/usr/local/bin:/usr/bin:/bin");
    EXPECT_EQ(environment.value("NO_COLOR"), "1");
    EXPECT_EQ(environment.value("LANG"), "de_DE.UTF-8");
}
