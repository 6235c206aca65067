/*
 * Turns the first-run pages' inputs into decisions and wording, with no state of its own. The tool
 * states come in as a map keyed by agent and are first reduced to a ToolState, which the other
 * functions then branch on. Terminal jobs turn into commands through AgentInstaller. The install,
 * sign-in and exit helpers decide which job a pane runs next and what text goes with it. The
 * publishing texts come from one per-service table, which the key label, placeholder and messages
 * build on.
 */
#include "FirstRun/FirstRunRules.h"

#include "Publishing/PublishingModel.h"

namespace vantrel::FirstRun {

AgentInstaller::Command command(const TerminalJob& job, const ToolSetup& setup) {
    // The version is chosen before the kind is looked at, but only the install command uses it.
    const QString& version = job.agent == AgentKind::codex ? setup.codexVersion : setup.claudeVersion;
    if (job.kind == TerminalJob::Kind::runtime) return AgentInstaller::runtimeCommand(setup.environment);
    // A sign-in whose tool has no log-in command falls through to the install command, so the pane
    // installs the tool instead.
    if (job.kind == TerminalJob::Kind::signIn)
        if (auto login = AgentInstaller::loginCommand(job.agent, setup.places)) return *login;
    return AgentInstaller::installCommand(job.agent, setup.places, version, setup.environment);
}

// For example, a sign-in for a tool that is not on disk, with no npm found, returns true, because
// that sign-in would run the install.
bool needsRuntime(const TerminalJob& job, const ToolSetup& setup) {
    // A runtime job is what brings npm, so it never waits on npm itself.
    if (job.kind == TerminalJob::Kind::runtime) return false;
    if (job.kind == TerminalJob::Kind::signIn && AgentInstaller::executable(job.agent, setup.places)) return false;
    return !AgentInstaller::npmPath(setup.environment);
}

// An agent with no entry in the map has not had its first check end, so it reads as pending.
ToolState toolState(const std::map<AgentKind, AgentSignIn>& states, AgentKind agent) {
    const auto found = states.find(agent);
    if (found == states.end()) return ToolState::pending;
    switch (found->second.state) {
    case AgentSignIn::State::notInstalled: return ToolState::notInstalled;
    case AgentSignIn::State::signedOut: return ToolState::signedOut;
    case AgentSignIn::State::signedIn: return ToolState::signedIn;
    }
    // Reached only for a value outside the four enumerators, which also reads as pending.
    return ToolState::pending;
}

// Both signedOut and signedIn count as installed, since either means the tool was found.
bool isInstalled(const std::map<AgentKind, AgentSignIn>& states, AgentKind agent) {
    const ToolState state = toolState(states, agent);
    return state != ToolState::pending && state != ToolState::notInstalled;
}

QString stateName(ToolState state) {
    switch (state) {
    case ToolState::pending: return QStringLiteral("pending");
    case ToolState::notInstalled: return QStringLiteral("notInstalled");
    case ToolState::signedOut: return QStringLiteral("signedOut");
    case ToolState::signedIn: return QStringLiteral("signedIn");
    }
    // Any value outside the enumerators reads as pending here as well.
    return QStringLiteral("pending");
}

QString stateText(ToolState state) {
    switch (state) {
    case ToolState::pending: return QStringLiteral("Checking");
    case ToolState::notInstalled: return QStringLiteral("Not installed");
    case ToolState::signedOut: return QStringLiteral("Installed, not signed in");
    case ToolState::signedIn: return QStringLiteral("Installed and signed in");
    }
    return {};
}

// Any agent other than codex gets "C".
QString badgeLetter(AgentKind agent) { return agent == AgentKind::codex ? QStringLiteral("X") : QStringLiteral("C"); }

QString planLine(AgentKind agent) {
    return agent == AgentKind::codex ? QStringLiteral("Uses your ChatGPT Plus or Pro plan")
                                     : QStringLiteral("Uses your Claude Pro or Max plan");
}

QString bannerText(AgentKind choice) {
    // On Linux the tool's login runs in the page's terminal and opens the browser.
    return QStringLiteral("Signing in runs ") + accountName(choice) +
           QStringLiteral("'s own login in a terminal here and opens your browser. Vantrel never sees your account.");
}

QString terminalStatusText(const TerminalJob& job, AgentKind choice) {
    if (job.kind == TerminalJob::Kind::signIn)
        return QStringLiteral("Finish signing in with your browser, then come back. "
                              "No browser opened? Ctrl+click the link in the terminal.");
    if (job.kind == TerminalJob::Kind::runtime)
        return QStringLiteral("Installing Node.js and npm. Type your password in the terminal when it asks.");
    // The install of the tool no longer chosen still names the tool it installs.
    (void)choice;
    return QStringLiteral("Installing ") + displayName(job.agent) + QStringLiteral(". This takes a minute.");
}

QString runtimeNeededText(AgentKind agent) {
    return displayName(agent) +
           QStringLiteral(" installs with npm, which needs Node.js, and neither is on this computer yet. "
                          "This command installs both:");
}

// For example, a failed tool install with status 1 on the first-run page reads "<display name>
// didn't install: npm ended with status 1. The terminal shows why. Try again, pick the other tool,
// or continue without an agent."
QString installFailedText(const TerminalJob& job, std::optional<int> status, InstallPlace place) {
    const bool runtime = job.kind == TerminalJob::Kind::runtime;
    const QString what = runtime ? QStringLiteral("Node.js and npm didn't install")
                                 : displayName(job.agent) + QStringLiteral(" didn't install");
    const QString program = runtime ? QStringLiteral("apt") : QStringLiteral("npm");
    QString how;
    // A missing status means the command was stopped. Zero is tested before -1, so a clean exit
    // that left nothing behind gets its own wording.
    if (!status) how = program + QStringLiteral(" was stopped before it finished");
    else if (*status == 0)
        how = runtime ? QStringLiteral("npm still isn't on this computer")
                      : program + QStringLiteral(" finished, but the tool isn't where Vantrel looks for it");
    else if (*status == -1) how = program + QStringLiteral(" couldn't be started");
    else how = program + QStringLiteral(" ended with status ") + QString::number(*status);
    const QString next = place == InstallPlace::firstRun
                             ? QStringLiteral("Try again, pick the other tool, or continue without an agent.")
                             : QStringLiteral("Try again, or install the other tool.");
    return what + QStringLiteral(": ") + how + QStringLiteral(". The terminal shows why. ") + next;
}

// The status only shapes the failure text. Success is judged solely from npmFound or toolFound, as
// looked up again on disk.
InstallStep afterInstallJob(const TerminalJob& job, std::optional<int> status, bool npmFound, bool toolFound,
                            InstallPlace place) {
    switch (job.kind) {
    case TerminalJob::Kind::runtime:
        // Node.js and npm came: the tool's own install follows.
        if (npmFound) return {TerminalJob{TerminalJob::Kind::install, job.agent}, std::nullopt};
        return {std::nullopt, installFailedText(job, status, place)};
    case TerminalJob::Kind::install:
        if (toolFound) return {};
        return {std::nullopt, installFailedText(job, status, place)};
    // A sign-in job has no install outcome, so it yields neither a next job nor a problem.
    case TerminalJob::Kind::signIn: break;
    }
    return {};
}

// Pending and notInstalled never advance. notInstalled starts the install, signedOut starts the
// log-in, and only signedIn returns advance with no message.
ContinueResult continueFromAgent(ToolState state, AgentKind choice) {
    const QString tool = displayName(choice);
    switch (state) {
    case ToolState::pending:
        return {false, std::nullopt, QStringLiteral("Still checking ") + tool + QStringLiteral(". Try again in a moment.")};
    case ToolState::notInstalled:
        return {false, TerminalJob{TerminalJob::Kind::install, choice},
                tool + QStringLiteral(" isn't on this computer yet. It's installing now; Continue when it's done.")};
    case ToolState::signedOut:
        return {false, TerminalJob{TerminalJob::Kind::signIn, choice},
                QStringLiteral("Sign in to ") + accountName(choice) + QStringLiteral(" first. Its login is running below.")};
    case ToolState::signedIn: return {true, std::nullopt, std::nullopt};
    }
    return {};
}

// Only an install checks its own agent. Once that agent is installed, the pane either closes if
// the agent is signed in or turns into that agent's sign-in. Any other job closes only once the
// chosen agent is signed in, and otherwise nothing changes.
TerminalChange afterExit(const TerminalJob& job, const std::map<AgentKind, AgentSignIn>& states, AgentKind choice) {
    if (job.kind == TerminalJob::Kind::install && isInstalled(states, job.agent)) {
        if (toolState(states, job.agent) == ToolState::signedIn) return {true, std::nullopt};
        return {true, TerminalJob{TerminalJob::Kind::signIn, job.agent}};
    }
    if (toolState(states, choice) == ToolState::signedIn) return {true, std::nullopt};
    return {};
}

bool signInFinished(const TerminalJob& job, const std::map<AgentKind, AgentSignIn>& states) {
    return job.kind == TerminalJob::Kind::signIn && toolState(states, job.agent) == ToolState::signedIn;
}

// Each row holds letter, name, price, chip and where to find the key. Only the first service has a
// chip, and the others leave it empty.
ServiceTexts serviceTexts(PublisherKind kind) {
    switch (kind) {
    case PublisherKind::publora:
        return {QStringLiteral("P"), displayName(kind),
                QStringLiteral("Pay per connected account, from $5.99 a month · Free tier: 15 posts a month, 3 scheduled at a time"),
                QStringLiteral("Best fit"), QStringLiteral("Publora, API, Generate API Key")};
    case PublisherKind::uploadpost:
        return {QStringLiteral("U"), displayName(kind),
                QStringLiteral("Unlimited uploads from $24 a month · Free tier: 10 uploads a month, no TikTok"), {},
                QStringLiteral("Upload-Post, API Keys")};
    case PublisherKind::postiz:
        return {QStringLiteral("Z"), displayName(kind),
                QStringLiteral("Open source, you can host it yourself · No free tier, from $29 a month"), {},
                QStringLiteral("Postiz, Settings, Developers, Public API")};
    case PublisherKind::postbridge:
        return {QStringLiteral("B"), displayName(kind), QStringLiteral("Coming in a later update"), {},
                QStringLiteral("Post Bridge, API keys")};
    }
    return {};
}

QString keyLabel(PublisherKind kind) { return displayName(kind) + QStringLiteral(" API key"); }

// Built from the row's whereToFindKey, so changing that text also changes the placeholder.
QString keyPlaceholder(PublisherKind kind) {
    return QStringLiteral("Paste the key from ") + serviceTexts(kind).whereToFindKey;
}

QString emptyKeyMessage(PublisherKind kind) {
    return QStringLiteral("Paste a ") + displayName(kind) + QStringLiteral(" key first, or skip for now.");
}

// Only exactly one account takes the singular form, so zero reads "0 connected accounts."
QString keyWorksMessage(std::size_t accounts) {
    return QStringLiteral("Key works. ") + QString::number(accounts) +
           (accounts == 1 ? QStringLiteral(" connected account.") : QStringLiteral(" connected accounts."));
}

// The step is zero-based: step 3 shows "Step 4 of 4".
QString stepText(int step) { return QStringLiteral("Step ") + QString::number(step + 1) + QStringLiteral(" of 4"); }

} // namespace vantrel::FirstRun
