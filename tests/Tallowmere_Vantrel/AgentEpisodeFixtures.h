#pragma once
// An episode whose agent runs go to the stand-in tool: a temporary home with
// it installed as "claude" and "codex", a folder of per-run behaviours, a clock
// the test sets and resume timers the test fires by hand.

#include "Agents/AgentInstaller.h"
#include "App/AppFolders.h"
#include "Pipeline/PipelineEffects.h"
#include "PipelineFixtures.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::test {

// Timers armed through the effects; nothing fires unless the test says so.
struct ManualTimers {
    struct Armed {
        std::chrono::milliseconds wait;
        QPointer<QObject> handle;
        std::function<void()> fire;
    };
    std::vector<Armed> armed;

    // The live (not cancelled) timers.
    std::vector<Armed*> live() {
        std::vector<Armed*> found;
        for (Armed& timer : armed)
            if (timer.handle) found.push_back(&timer);
        return found;
    }
    // Fires the last timer armed; false when it was cancelled.
    bool fireLast() {
        if (armed.empty() || !armed.back().handle) return false;
        const auto fire = armed.back().fire;
        fire();
        return true;
    }
};

// One line of the agent's event stream (Claude Code's form).
inline std::string initEvent(const std::string& session) {
    return nlohmann::json{{"type", "system"}, {"subtype", "init"}, {"session_id", session}}.dump();
}
inline std::string resultEvent(const std::string& session, const std::string& text, bool error = false) {
    return nlohmann::json{{"type", "result"},
                          {"subtype", "success"},
                          {"is_error", error},
                          {"result", text},
                          {"session_id", session}}
        .dump();
}
// A run that hits the plan's usage limit, with the reset time when given.
inline std::vector<std::string> limitScript(const std::string& session, std::optional<std::int64_t> resetEpoch) {
    const std::string text = "Claude AI usage limit reached" + (resetEpoch ? "|" + std::to_string(*resetEpoch) : "");
    return {initEvent(session), resultEvent(session, text, true)};
}

struct AgentWorld {
    using Instant = PipelineEffects::Instant;
    TemporaryFolder temp;
    std::filesystem::path home = temp / "home";
    std::filesystem::path runs = temp / "runs";
    std::filesystem::path record = temp / "calls.jsonl";
    Instant now = Instant(std::chrono::seconds(1767261600)); // 2026-01-01T10:00:00Z
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    int workspaceInstalls = 0;

    AgentWorld() {
        std::filesystem::create_directories(home / ".local/bin");
        std::filesystem::create_directories(runs);
        for (const char* tool : {"claude", "codex"})
            std::filesystem::create_symlink(binFolder() / "stand-in-agent", home / ".local/bin" / tool);
    }

    std::shared_ptr<PipelineEffects> effects() {
        auto effects = std::make_shared<PipelineEffects>(PipelineEffects::system());
        const AgentInstaller::Places places{QString::fromStdString(home.string()),
                                            QString::fromStdString((temp / "root").string())};
        effects->agent.findTool = [places](AgentKind agent) { return AgentInstaller::executable(agent, places); };
        effects->agent.installWorkspace = [this](const ProjectFolder&) { ++workspaceInstalls; };
        effects->agent.environment = [this] {
            QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
            base.insert(QStringLiteral("STANDIN_RUNS"), QString::fromStdString(runs.string()));
            base.insert(QStringLiteral("STANDIN_RECORD"), QString::fromStdString(record.string()));
            return AppFolders::childEnvironment(base, QStringLiteral("/engine"), QString::fromStdString(home.string()));
        };
        effects->agent.now = [this] { return now; };
        effects->agent.tailIntervalMs = 50;
        effects->now = [this] { return now; };
        effects->after = [timers = timers](std::chrono::milliseconds wait, QObject* owner, std::function<void()> fire) {
            auto* handle = new QObject(owner);
            timers->armed.push_back({wait, handle, std::move(fire)});
            return handle;
        };
        return effects;
    }

    // What the n-th run (from 1) prints, writes and exits with.
    void givesRun(int n, const std::vector<std::string>& lines, const std::optional<std::string>& clips = std::nullopt,
                  const std::optional<std::string>& copy = std::nullopt, int exit = 0) const {
        std::string script;
        for (const auto& line : lines) script += line + "\n";
        writeFile(runs / (std::to_string(n) + "-script.jsonl"), script);
        if (clips) writeFile(runs / (std::to_string(n) + "-clips.json"), *clips);
        if (copy) writeFile(runs / (std::to_string(n) + "-copy.json"), *copy);
        if (exit != 0) writeFile(runs / (std::to_string(n) + "-exit"), std::to_string(exit));
    }

    // The n-th run keeps going after its script until `release` exists.
    void holdsRun(int n, const std::filesystem::path& release) const {
        writeFile(runs / (std::to_string(n) + "-wait-for"), release.string());
    }

    // The tool's command lines, one per call.
    std::vector<std::vector<std::string>> calls() const {
        std::vector<std::vector<std::string>> out;
        std::ifstream in(record);
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line)["argv"]);
        return out;
    }
};

// The prompt (after -p) and the resumed session (after --resume) of a call.
inline std::string argumentAfter(const std::vector<std::string>& argv, const std::string& flag) {
    for (std::size_t i = 0; i + 1 < argv.size(); ++i)
        if (argv[i] == flag) return argv[i + 1];
    return {};
}

} // namespace vantrel::test
