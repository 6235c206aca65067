// The settings and integrations screens' further rules: what a terminal job
// runs (signing in never installs), how a command is shown before it runs,
// the About sheet's version line and notices with their licence texts, and
// the integrations screen's service texts.

#include "EpisodeFixtures.h"

#include "Settings/AboutNotices.h"
#include "Settings/AgentTerminal.h"
#include "Settings/IntegrationsTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include <set>

using namespace vantrel;
using FirstRun::TerminalJob;
using vantrel::test::qpath;

namespace {

// Points the ToolSetup's two search places at "home" and "root" inside the temporary folder and
// pins both tool versions, so each test starts with neither tool present.
FirstRun::ToolSetup setupIn(const test::TemporaryFolder& folder) {
    FirstRun::ToolSetup setup;
    setup.places = {qpath(folder / "home"), qpath(folder / "root")};
    setup.claudeVersion = "2.0.1";
    setup.codexVersion = "0.172.0";
    return setup;
}

// A one-line shell script, readable and executable by its owner only, is enough here for the
// lookup to find the tool: once both are written, Sign in returns their login commands.
void installTool(const std::filesystem::path& path) {
    test::writeFile(path, "#!/bin/sh\n");
    QFile::setPermissions(qpath(path), QFile::ReadOwner | QFile::ExeOwner);
}

} // namespace

// With no tool in either place, Install still yields a command (the installer's, whose arguments
// hold "install") while Sign in yields std::nullopt, so a sign-in job can never fall back to
// running the installer. The streamed command line only labels a failed expectation.
TEST(SettingsTerminal, SigningInRunsTheToolsLogInAndNeverAnInstaller) {
    test::TemporaryFolder folder;
    const FirstRun::ToolSetup setup = setupIn(folder);

    // Neither tool is there: Install gives the installer, Sign in gives nothing to run.
    for (AgentKind agent : allAgentKinds) {
        // Each job is the pair {kind, agent}, and the ToolSetup decides where the tools are looked
        // for and which versions an install asks for.
        const auto install = SettingsRules::terminalCommand({TerminalJob::Kind::install, agent}, setup);
        ASSERT_TRUE(install.has_value());
        EXPECT_TRUE(install->arguments.contains("install")) << SettingsRules::commandLine(*install).toStdString();
        EXPECT_EQ(SettingsRules::terminalCommand({TerminalJob::Kind::signIn, agent}, setup), std::nullopt);
    }

    // Claude Code goes under the home place and Codex under the root place, so one case of each
    // shows both places of the ToolSetup being searched.
    installTool(folder / "home" / ".local" / "bin" / "claude");
    installTool(folder / "root" / "usr" / "local" / "bin" / "codex");
    // A sign-in command runs the found executable by its full path, not by a bare name, and its
    // arguments differ by tool: "auth login --claudeai" for Claude Code and "login" for Codex.
    const std::vector<std::pair<AgentKind, AgentInstaller::Command>> logins{
        {AgentKind::claude, {qpath(folder / "home" / ".local" / "bin" / "claude"), {"auth", "login", "--claudeai"}}},
        {AgentKind::codex, {qpath(folder / "root" / "usr" / "local" / "bin" / "codex"), {"login"}}},
    };
    for (const auto& [agent, login] : logins)
        EXPECT_EQ(SettingsRules::terminalCommand({TerminalJob::Kind::signIn, agent}, setup), login);
}

// Expected quoting: an argument with no space or shell character stays bare, anything else is
// wrapped in single quotes, an embedded quote becomes '\'' and an empty argument becomes '', so
// "$(rm -rf ~)" and "x;y" show literally and would not be expanded if pasted into a shell.
TEST(SettingsTerminal, CommandLinesShowEachArgumentAsItRuns) {
    const std::vector<std::pair<AgentInstaller::Command, QString>> cases{
        {{"/usr/bin/npm", {"install", "-g", "--prefix", "/home/ann/.local", "@openai/codex@0.172.0"}},
         "/usr/bin/npm install -g --prefix /home/ann/.local @openai/codex@0.172.0"},
        {{"/home/ann/My Tools/npm", {"install"}}, "'/home/ann/My Tools/npm' install"},
        {{"npm", {"a b", "it's", "", "$(rm -rf ~)", "x;y"}}, "npm 'a b' 'it'\\''s' '' '$(rm -rf ~)' 'x;y'"},
    };
    for (const auto& [command, line] : cases) EXPECT_EQ(SettingsRules::commandLine(command), line);
}

TEST(AboutNotices, VersionLineAndEveryNoticeWithItsLicenceText) {
    EXPECT_EQ(AboutNotices::versionLine("1.4.2"), "Version 1.4.2 · Runs on your own Claude Code or Codex plan");
    // An empty application version falls back to the fixed "0.1.0"; the words after the middle dot
    // stay the same either way.
    EXPECT_EQ(AboutNotices::versionLine(""), "Version 0.1.0 · Runs on your own Claude Code or Codex plan");

    // Unique names, an absolute address each, and the text of each licence
    // installed beside the programs (here: the build's program folder).
    const QString licences = AboutNotices::licencesFolder(qpath(test::binFolder()));
    std::set<QString> names;
    for (const AboutNotices::Notice& notice : AboutNotices::notices()) {
        // std::set::insert returns false in .second for a name already seen, which flags a
        // duplicate notice id. The loop after this one also looks the ids up by display names such
        // as "Qt 6", so ids must be exactly those names.
        EXPECT_TRUE(names.insert(notice.id).second) << notice.id.toStdString();
        // StrictMode parsing, together with the host check, rejects relative or host-less
        // addresses.
        const QUrl url(notice.url, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid() && !url.isRelative() && !url.host().isEmpty()) << notice.url.toStdString();
        EXPECT_FALSE(notice.what.isEmpty() || notice.licence.isEmpty());
        // Each notice's file is looked up relative to the licences folder, and more than 100 bytes
        // is required so that an empty or stub file fails.
        const QFileInfo text(licences + "/" + notice.file);
        EXPECT_TRUE(text.isFile() && text.size() > 100) << text.filePath().toStdString();
    }
    // What the application links or bundles is all named.
    for (const char* part : {"Qt 6", "FFmpeg", "OpenCV", "dlib", "PocketSphinx", "Pango", "Cairo", "JSON for Modern C++",
                             "QtKeychain", "libvterm", "libarchive", "Inter", "DejaVu Sans Mono", "Noto Color Emoji"})
        EXPECT_TRUE(names.count(part)) << part;
    // The full texts the package notices refer to come along.
    for (const char* common : {"GPL-2.txt", "GPL-3.txt", "LGPL-2.1.txt", "LGPL-3.txt", "Apache-2.0.txt"})
        EXPECT_TRUE(QFileInfo(licences + "/common/" + common).isFile()) << common;
}

TEST(IntegrationsTexts, ServiceLinesPlaceholdersAndQuestions) {
    const std::vector<std::tuple<PublisherKind, QString, QString, QString>> cases{
        {PublisherKind::publora, "P", "Paste the key from Publora, API, Generate API Key", "Remove the Publora key?"},
        {PublisherKind::uploadpost, "U", "Paste the key from Upload-Post, API Keys", "Remove the Upload-Post key?"},
        {PublisherKind::postiz, "Z", "Paste the key from Postiz, Settings, Developers, Public API",
         "Remove the Postiz key?"},
        {PublisherKind::postbridge, "B", "Paste the key from Post Bridge, API keys", "Remove the Post Bridge key?"},
    };
    for (const auto& [kind, letter, placeholder, question] : cases) {
        EXPECT_EQ(IntegrationsTexts::serviceTexts(kind).letter, letter);
        EXPECT_EQ(IntegrationsTexts::keyPlaceholder(kind), placeholder);
        EXPECT_EQ(IntegrationsTexts::removeTitle(kind), question);
        // Every service's meta line holds a " · " separator except Post Bridge's, which the
        // expectation lets through.
        EXPECT_TRUE(IntegrationsTexts::serviceTexts(kind).meta.contains(" · ") || kind == PublisherKind::postbridge);
    }
    // The folder passed in is quoted verbatim inside the sentence, including the leading "~".
    EXPECT_EQ(IntegrationsTexts::stockHeadingDetail("~/Videos/Vantrel B-roll"),
              "B-roll for your clips. Your own footage in ~/Videos/Vantrel B-roll works without a key.");
    EXPECT_EQ(IntegrationsTexts::platformName(Platform::instagram), "Instagram Reels");
}
