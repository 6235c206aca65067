// What the settings and integrations screens show and accept, as tables:
// masked keys, agent lines, versions, the model table, the link tools' line,
// paths, a publishing service's status and the stock-video key.

#include "Settings/SettingsRules.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::SettingsRules;

// Table tests for the pure SettingsRules functions. Each case pairs an input with the exact text,
// value or status the settings and integrations screens show for it. The cases cover key masking
// and checking, agent status lines and version parsing, model labels and typed names, the tools
// line and paths, sign-up texts and a publishing service's status.
TEST(SettingsRules, MaskedKeysNeverShowMoreThanTheLastFourCharacters) {
    // b is the mask character used in the expected texts.
    const QString b(QChar(0x2022));
    // Keys under 20 characters are masked with one b per character. From 20 characters on, the
    // masked key is eight b's and then the last four characters, so the 34-character key shows
    // only "9876".
    const std::vector<std::pair<QString, QString>> cases{
        {"", ""},
        {"abc", b.repeated(3)},
        {"abcdefghijkl", b.repeated(12)},
        {"abcdefghijklmnopqrs", b.repeated(19)},         // 19: all bullets
        {"abcdefghijklmnopqrst", b.repeated(8) + "qrst"}, // 20: the last four
        {"Qm4tVbx8Rz2LnwY6Kd3J-long-key-9876", b.repeated(8) + "9876"},
        {QString::fromUtf8("ééééééééééééééééé✓✓✓✓"), b.repeated(8) + QString::fromUtf8("✓✓✓✓")},
    };
    for (const auto& [key, shown] : cases) {
        EXPECT_EQ(maskedKey(key), shown) << key.toStdString();
        if (key.size() >= 8) {
            // For every key of 8 or more characters, its first five characters never appear in the
            // masked text.
            EXPECT_FALSE(maskedKey(key).contains(key.left(5)));
        }
    }
}

TEST(SettingsRules, AgentLinesAndVersions) {
    // Each row gives the agent, the sign-in state (nullopt while not yet checked), the version and
    // the expected line. In these rows only the signed-in line carries a version, so the
    // signed-out codex row's "1.0" is not shown.
    const std::vector<std::tuple<AgentKind, std::optional<AgentSignIn>, std::optional<QString>, QString>> lines{
        {AgentKind::claude, std::nullopt, std::nullopt, "Checking"},
        {AgentKind::codex, AgentSignIn::notInstalled(), std::nullopt, "Uses your ChatGPT plan · Not installed"},
        {AgentKind::codex, AgentSignIn::signedOut(), "1.0", "Uses your ChatGPT plan · Installed, not signed in"},
        {AgentKind::claude, AgentSignIn::signedIn("max"), "2.0.1", "Signed in with your Claude plan · v2.0.1"},
        {AgentKind::claude, AgentSignIn::signedIn(), std::nullopt, "Signed in with your Claude plan"},
    };
    for (const auto& [agent, state, version, line] : lines) EXPECT_EQ(agentStatusLine(agent, state, version), line);

    // The output is trimmed and its first word is taken, so "codex-cli 0.172.0" yields
    // "codex-cli". Empty or blank output yields nullopt.
    const std::vector<std::pair<QString, std::optional<QString>>> versions{
        {"1.2.3\n", "1.2.3"},
        {"2.0.1 (Claude Code)\n", "2.0.1"},
        {"  codex-cli 0.172.0", "codex-cli"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\n", std::nullopt},
    };
    for (const auto& [output, version] : versions) EXPECT_EQ(versionFromOutput(output), version) << output.toStdString();
}

TEST(SettingsRules, ModelTableDetailsAndTypedNames) {
    ASSERT_EQ(models(AgentKind::claude).size(), 3u);
    ASSERT_EQ(models(AgentKind::codex).size(), 1u);
    // A stored empty name means the default, names in the table get their label, and any other
    // name is shown as written.
    const std::vector<std::tuple<AgentKind, QString, QString, QString>> cases{
        {AgentKind::claude, "", "Default", "Whatever Claude Code uses by default"},
        {AgentKind::claude, "sonnet", "Sonnet", "Claude's latest Sonnet: faster, and lighter on your limit"},
        {AgentKind::claude, "opus", "Opus",
         "Claude's latest Opus: the most careful picks and writing, and uses your limit fastest"},
        {AgentKind::claude, "claude-opus-4-1", "claude-opus-4-1", "Passed to Claude Code as written"},
        {AgentKind::codex, "", "Default", "Whatever Codex uses by default"},
        {AgentKind::codex, "sonnet", "sonnet", "Passed to Codex as written"},
    };
    for (const auto& [agent, stored, label, detail] : cases) {
        EXPECT_EQ(modelLabel(agent, stored), label);
        EXPECT_EQ(modelDetail(agent, stored), detail);
    }
    // Blanks are trimmed, and a name of only blanks becomes empty. A leading dash after trimming,
    // or a line break inside the name, is refused with nullopt.
    EXPECT_EQ(typedModel("  gpt-5 \t"), "gpt-5");
    EXPECT_EQ(typedModel("   "), "");
    EXPECT_EQ(typedModel("--dangerously-skip-permissions"), std::nullopt);
    EXPECT_EQ(typedModel(" -x"), std::nullopt);
    EXPECT_EQ(typedModel("opus\nrm"), std::nullopt);
    EXPECT_EQ(modelPlaceholder(AgentKind::codex), "A model name");
}

TEST(SettingsRules, ToolsLinePathsAndSignUp) {
    // 77,300,000 bytes shows as 77.3 MB, counting a megabyte as a million bytes. A missing version
    // reads "installed".
    EXPECT_EQ(toolsLine("2025.01.15", "2.1.4", 77'300'000),
              "yt-dlp 2025.01.15 · Deno 2.1.4 · 77.3 MB on this computer. yt-dlp updates itself once a day.");
    EXPECT_EQ(toolsLine(std::nullopt, std::nullopt, 1'000'000),
              "yt-dlp installed · Deno installed · 1.0 MB on this computer. yt-dlp updates itself once a day.");
    // Only a path under the given home has that prefix replaced by ~.
    EXPECT_EQ(shortenedPath("/home/ann/Videos/Vantrel", "/home/ann"), "~/Videos/Vantrel");
    EXPECT_EQ(shortenedPath("/srv/media", "/home/ann"), "/srv/media");
    EXPECT_EQ(signUpText(PublisherKind::publora), "Create a Publora account");
    EXPECT_EQ(signUpText(PublisherKind::uploadpost), "Create an Upload-Post account");
    EXPECT_EQ(signUpText(PublisherKind::postiz), "Create a Postiz account");
}

TEST(SettingsRules, PublisherStatusFollowsKeyErrorsAndAccounts) {
    PublisherAccount fine{"a", Platform::tiktok, "@a", true, std::nullopt};
    PublisherAccount broken{"b", Platform::youtube, "b", false, QStringLiteral("Reconnect it")};
    using Accounts = std::optional<std::vector<PublisherAccount>>;
    // Each row gives the kind, whether a key is set, whether the key had an error, the accounts
    // (nullopt when none were fetched) and the expected status. postbridge is not available
    // whatever else holds. No key gives "Not connected". A key error, or any account with its flag
    // false and an error text, gives "Needs attention". Otherwise the status is "Connected", even
    // with no account list.
    const std::vector<std::tuple<PublisherKind, bool, bool, Accounts, ServiceStatus>> cases{
        {PublisherKind::postbridge, true, true, Accounts{}, {"Not available yet", Tone::Neutral}},
        {PublisherKind::publora, false, true, Accounts{}, {"Not connected", Tone::Neutral}},
        {PublisherKind::publora, true, true, Accounts{{fine}}, {"Needs attention", Tone::Error}},
        {PublisherKind::postiz, true, false, Accounts{{fine, broken}}, {"Needs attention", Tone::Error}},
        {PublisherKind::postiz, true, false, Accounts{{fine}}, {"Connected", Tone::Ready}},
        {PublisherKind::uploadpost, true, false, std::nullopt, {"Connected", Tone::Ready}},
    };
    for (const auto& [kind, key, error, accounts, status] : cases)
        EXPECT_EQ(publisherStatus(kind, key, error, accounts), status) << rawValue(kind).toStdString();
}

TEST(SettingsRules, StockKeysNeedTwentyCharacters) {
    // After trimming, the key has 19 characters, one short of 20, so it is refused with a problem
    // text. The 20-character key below is accepted trimmed.
    const auto refused = checkStockKey(" \t1234567890123456789 ");
    EXPECT_EQ(refused.key, std::nullopt);
    EXPECT_EQ(refused.problem, "That key looks too short. Copy it again from pexels.com/api.");
    EXPECT_EQ(checkStockKey("\t12345678901234567890  ").key, "12345678901234567890");
}
