// Where child processes look for programs: the user's own PATH first, with
// empty and relative entries dropped, then the per-user folders, Node's
// version managers and the system's folders.

#include "App/ToolSearchPath.h"
#include "TestSupport.h"
#include "QtPath.h"

#include <QDir>
#include <gtest/gtest.h>

#include <filesystem>

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// The environment holds only PATH, so every other variable that nodeFolders reads is absent.
QProcessEnvironment withPath(const QString& path) {
    QProcessEnvironment environment;
    environment.insert("PATH", path);
    return environment;
}

} // namespace

// The program's own folder comes first. Next come the user's absolute PATH entries, with any
// trailing slash dropped and each kept once, and then the usual folders. The tidy case shows that
// the program's folder is not repeated when PATH also names it.
TEST(ToolSearchPath, KeepsTheUsersAbsoluteFoldersFirstAndDropsTheCurrentFolder) {
    struct Case {
        const char* name;
        QString path;
        QStringList userPart;
    };
    const Case cases[] = {
        {"plain", "/opt/node/bin:/usr/bin", {"/opt/node/bin", "/usr/bin"}},
        {"empty entries name the current folder", ":/opt/node/bin::", {"/opt/node/bin"}},
        {"relative entries too", ".:bin:./tools:/opt/node/bin", {"/opt/node/bin"}},
        {"each folder once, tidied", "/opt/node/bin/:/opt/node/bin:/opt/vantrel/bin", {"/opt/node/bin"}},
        {"no PATH at all", "", {}},
    };
    // These are the per-user and system folders the test expects after the user's part, in this
    // order.
    const QStringList usual{"/home/ada/.local/bin", "/home/ada/.npm-global/bin", "/home/linuxbrew/.linuxbrew/bin",
                            "/snap/bin", "/usr/local/bin", "/usr/bin", "/bin"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList folders = ToolSearchPath::folders("/opt/vantrel/bin", "/home/ada", withPath(c.path));
        // The usual folders follow, each once: one the user has keeps its place in their order.
        QStringList wanted = QStringList{"/opt/vantrel/bin"} + c.userPart;
        // A usual folder that the user's PATH already has is skipped here, so in the plain case
        // /usr/bin stays right after /opt/node/bin.
        for (const QString& folder : usual)
            if (!wanted.contains(folder)) wanted << folder;
        EXPECT_EQ(folders, wanted);
        // Every entry must be absolute, so no relative or empty PATH entry reaches a child
        // process's search.
        for (const QString& folder : folders) EXPECT_TRUE(QDir::isAbsolutePath(folder)) << folder.toStdString();
    }
}

// From the home folder, nodeFolders lists the .npmrc prefix, Volta, fnm's default alias and asdf's
// shims, then nvm's versions. The nvm default alias "20" resolves to v20.11.0, which comes first,
// and v22.1.0 comes before v18.19.0. The folder named not-a-version is left out.
TEST(ToolSearchPath, FindsWhereNodesVersionManagersAndNpmsPrefixPutPrograms) {
    test::TemporaryFolder temp;
    const fs::path home = temp / "home";
    const QString at = test::qpath(home);
    for (const char* folder : {".nvm/versions/node/v18.19.0/bin", ".nvm/versions/node/v20.11.0/bin",
                               ".nvm/versions/node/v22.1.0/bin", ".volta/bin", ".local/share/fnm/aliases/default/bin",
                               ".asdf/shims", "npm-prefix/bin", ".nvm/versions/node/not-a-version/bin"})
        fs::create_directories(home / folder);
    fs::create_directories(home / ".nvm/alias");
    test::writeFile(home / ".nvm/alias/default", "20\n");
    // The registry line is ignored, spaces around = are accepted, and ~ expands to the home
    // folder.
    test::writeFile(home / ".npmrc", "registry=https://registry.example\nprefix = ~/npm-prefix\n");

    EXPECT_EQ(ToolSearchPath::nodeFolders(at, {}),
              (QStringList{at + "/npm-prefix/bin", at + "/.volta/bin", at + "/.local/share/fnm/aliases/default/bin",
                           at + "/.asdf/shims", at + "/.nvm/versions/node/v20.11.0/bin",
                           at + "/.nvm/versions/node/v22.1.0/bin", at + "/.nvm/versions/node/v18.19.0/bin"}));

    // The managers' own variables win over their usual folders; folders that aren't there are left out.
    fs::create_directories(temp / "elsewhere/nvm/versions/node/v21.0.0/bin");
    // NPM_CONFIG_PREFIX replaces the .npmrc prefix, and NVM_DIR replaces ~/.nvm, whose only
    // version here is v21.0.0. A relative VOLTA_HOME falls back to ~/.volta/bin. An ASDF_DATA_DIR
    // pointing nowhere drops asdf entirely rather than using ~/.asdf/shims.
    fs::create_directories(temp / "elsewhere/prefix/bin");
    QProcessEnvironment environment;
    environment.insert("NVM_DIR", test::qpath(temp / "elsewhere/nvm"));
    environment.insert("NPM_CONFIG_PREFIX", test::qpath(temp / "elsewhere/prefix"));
    environment.insert("VOLTA_HOME", "relative/volta"); // not absolute: the usual folder
    environment.insert("ASDF_DATA_DIR", test::qpath(temp / "no-such-asdf"));
    EXPECT_EQ(ToolSearchPath::nodeFolders(at, environment),
              (QStringList{test::qpath(temp / "elsewhere/prefix/bin"), at + "/.volta/bin",
                           at + "/.local/share/fnm/aliases/default/bin",
                           test::qpath(temp / "elsewhere/nvm/versions/node/v21.0.0/bin")}));

    // They come after the user's PATH and the per-user folders.
    const QStringList folders = ToolSearchPath::folders({}, at, withPath("/opt/node/bin"));
    // With an empty program folder, nothing comes before PATH. Next come .local/bin and
    // .npm-global/bin, even though the test never creates them, and then the Node folders.
    EXPECT_EQ(folders.mid(0, 4), (QStringList{"/opt/node/bin", at + "/.local/bin", at + "/.npm-global/bin",
                                              at + "/npm-prefix/bin"}));
    // The nvm versions stay adjacent, in nodeFolders' order, inside the full list.
    EXPECT_EQ(folders.indexOf(at + "/.nvm/versions/node/v20.11.0/bin") + 1,
              folders.indexOf(at + "/.nvm/versions/node/v22.1.0/bin"));
    // The system's /bin closes the list.
    EXPECT_EQ(folders.last(), "/bin");
}
