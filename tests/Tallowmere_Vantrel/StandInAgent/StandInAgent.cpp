// A stand-in for the agent tools in tests, installed under the names "claude"
// and "codex". It speaks their command lines: the sign-in checks answer from
// the environment, and a run replays a JSONL fixture to standard output.
//
//   STANDIN_RECORD=<file>     append {"argv","cwd","env","pid"} of every call as one JSON line
//   STANDIN_SIGNED_IN=1       the sign-in checks say signed in (STANDIN_PLAN: Claude's plan)
//   STANDIN_SCRIPT=<file>     the lines a run prints, each written in two halves
//   STANDIN_STDERR=<text>     a plain line on standard error before the first event
//   STANDIN_DELAY_MS=<n>      pause between lines
//   STANDIN_CLIPS=<file>      copied to clips.json in the working folder
//   STANDIN_COPY=<file>       copied to copy.json in the working folder
//   STANDIN_WAIT_FOR=<file>   after the script, wait until this file exists
//   STANDIN_HOLD=1            after the script, wait for SIGTERM
//   STANDIN_TERM_EXIT=<n>     exit with n on SIGTERM (default: die of it)
//   STANDIN_EXIT=<n>          exit status at the end (default 0)
//   STANDIN_WRITE=1           play the skill the prompt names: the clip-finder writes story
//                             clips over transcript.json's words into clips.json, the writer
//                             writes copy.json for the clips of clips.json; the events tell so
//   STANDIN_RUNS=<folder>     a different run each time: the n-th run (1, 2, …) takes
//                             <n>-script.jsonl, <n>-clips.json, <n>-copy.json (copied into
//                             the working folder), <n>-exit and <n>-wait-for (holding the
//                             path to wait for) from there in place of the settings above,
//                             for the files that exist

#include "StandInDocuments.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

int envNumber(const char* name, int fallback) {
    const std::string value = env(name);
    return value.empty() ? fallback : std::atoi(value.c_str());
}

void record(const std::vector<std::string>& argv) {
    const std::string file = env("STANDIN_RECORD");
    if (file.empty()) return;
    nlohmann::json entry{{"argv", argv}, {"cwd", fs::current_path().string()}, {"pid", ::getpid()}};
    for (const char* name : {"PATH", "NO_COLOR", "HOME", "TERM"})
        if (std::getenv(name)) entry["env"][name] = env(name);
    std::ofstream out(file, std::ios::app);
    out << entry.dump() << "\n";
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

volatile std::sig_atomic_t terminated = 0;

void onTerm(int) {
    const int code = envNumber("STANDIN_TERM_EXIT", -1);
    if (code >= 0) std::_Exit(code);
    terminated = 1;
    std::signal(SIGTERM, SIG_DFL);
    std::raise(SIGTERM);
}

int signInCheck(bool codex) {
    const bool signedIn = env("STANDIN_SIGNED_IN") == "1";
    if (codex) {
        std::cout << (signedIn ? "Logged in using ChatGPT" : "Not logged in") << std::endl;
        return signedIn ? 0 : 1;
    }
    nlohmann::json status{{"loggedIn", signedIn}, {"authMethod", signedIn ? "claude.ai" : "none"}};
    if (signedIn && !env("STANDIN_PLAN").empty()) status["subscriptionType"] = env("STANDIN_PLAN");
    std::cout << status.dump() << std::endl;
    return signedIn ? 0 : 1;
}

// Claims the next run number in the folder: the first "taken-<n>" marker made.
int claimRun(const fs::path& folder) {
    for (int n = 1;; ++n) {
        const int fd = ::open((folder / ("taken-" + std::to_string(n))).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            ::close(fd);
            return n;
        }
        if (errno != EEXIST) return n;
    }
}

// A file of this run from the runs folder, else the setting's file.
std::string runFile(const fs::path& runs, int n, const std::string& name, const char* setting) {
    if (!runs.empty()) {
        const fs::path file = runs / (std::to_string(n) + "-" + name);
        if (fs::exists(file)) return file.string();
    }
    return env(setting);
}

void printLine(const std::string& text, int delay) {
    const std::string line = text + "\n";
    // Two writes per line: readers must wait for the line feed.
    const std::size_t half = line.size() / 2;
    writeAll(1, line.substr(0, half));
    if (delay > 0) sleepMs(delay / 2);
    writeAll(1, line.substr(half));
    if (delay > 0) sleepMs(delay - delay / 2);
}

std::optional<nlohmann::json> readJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    const nlohmann::json value = nlohmann::json::parse(in, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// Replaced in one step, as an agent's editor does, so the application's
// watcher never reads half a file.
void writeJson(const fs::path& file, const nlohmann::json& value) {
    const fs::path temporary = file.string() + ".stand-in";
    {
        std::ofstream out(temporary);
        out << value.dump(2) << "\n";
    }
    fs::rename(temporary, file);
}

// The skill a prompt asks for: "<name>" of ".skills/<name>/SKILL.md".
std::string skillOf(const std::string& prompt) {
    const std::string lead = ".skills/";
    const auto start = prompt.find(lead);
    if (start == std::string::npos) return {};
    const auto end = prompt.find("/SKILL.md", start);
    return end == std::string::npos ? std::string() : prompt.substr(start + lead.size(), end - start - lead.size());
}

// Writes the document of the skill named in the prompt and returns the
// stream-json events of the run: start, reading the skill, writing the file,
// a closing word and the result.
std::vector<std::string> playSkill(const std::string& prompt) {
    using nlohmann::json;
    const std::string session = "stand-in-" + std::to_string(::getpid());
    const std::string skill = skillOf(prompt);
    std::vector<json> events{{{"type", "system"}, {"subtype", "init"}, {"session_id", session},
                              {"cwd", fs::current_path().string()}, {"model", "stand-in"},
                              {"tools", {"Bash", "Read", "Edit", "Write", "Glob", "Grep"}}}};
    int tool = 0;
    const auto use = [&](const std::string& name, json input, const std::string& answer) {
        const std::string id = "t" + std::to_string(++tool);
        events.push_back({{"type", "assistant"}, {"session_id", session},
                          {"message", {{"content", {{{"type", "tool_use"}, {"id", id}, {"name", name}, {"input", input}}}}}}});
        events.push_back({{"type", "user"}, {"session_id", session},
                          {"message", {{"content", {{{"type", "tool_result"}, {"tool_use_id", id}, {"content", answer}}}}}}});
    };
    if (!skill.empty()) use("Read", {{"file_path", ".skills/" + skill + "/SKILL.md"}}, "The skill's instructions.");
    std::string said = "There was nothing for me to write.";
    std::string result = "Nothing written.";
    if (skill == "clip-finder") {
        const auto transcript = readJson("transcript.json");
        const auto plan = transcript ? standin::storyPlan(*transcript, readJson("clips.json").value_or(json::object()))
                                     : std::nullopt;
        if (plan) {
            writeJson("clips.json", *plan);
            use("Write", {{"file_path", "clips.json"}, {"content", plan->dump()}}, "File written.");
            const std::string count = std::to_string((*plan)["clips"].size());
            said = "I told " + count + " stories, each from two moments of the talk.";
            result = "Planned " + count + " clips.";
        }
    } else if (skill == "writer") {
        const auto plan = readJson("clips.json");
        const auto transcript = readJson("transcript.json");
        if (plan) {
            const json copy = standin::copyFor(*plan, transcript ? transcript->value("duration", 0.0) : 0.0);
            writeJson("copy.json", copy);
            use("Write", {{"file_path", "copy.json"}, {"content", copy.dump()}}, "File written.");
            said = "The posts and the episode's texts are written.";
            result = "Wrote the copy.";
        }
    }
    events.push_back({{"type", "assistant"}, {"session_id", session},
                      {"message", {{"content", {{{"type", "text"}, {"text", said}}}}}}});
    events.push_back({{"type", "result"}, {"subtype", "success"}, {"is_error", false}, {"result", result},
                      {"session_id", session}});
    std::vector<std::string> lines;
    for (const json& event : events) lines.push_back(event.dump());
    return lines;
}

// The prompt of a run: the argument after "-p".
std::string promptOf(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-p") return arguments[i + 1];
    return {};
}

int run(const std::vector<std::string>& arguments) {
    std::signal(SIGTERM, onTerm);
    const int delay = envNumber("STANDIN_DELAY_MS", 0);
    const fs::path runs = env("STANDIN_RUNS");
    const int n = runs.empty() ? 0 : claimRun(runs);
    if (!env("STANDIN_STDERR").empty()) writeAll(2, env("STANDIN_STDERR") + "\n");
    const std::string clips = runFile(runs, n, "clips.json", "STANDIN_CLIPS");
    if (!clips.empty()) fs::copy_file(clips, "clips.json", fs::copy_options::overwrite_existing);
    const std::string copy = runFile(runs, n, "copy.json", "STANDIN_COPY");
    if (!copy.empty()) fs::copy_file(copy, "copy.json", fs::copy_options::overwrite_existing);
    const std::string scriptFile = runFile(runs, n, "script.jsonl", "STANDIN_SCRIPT");
    if (env("STANDIN_WRITE") == "1") {
        for (const std::string& line : playSkill(promptOf(arguments))) printLine(line, delay);
    } else if (!scriptFile.empty()) {
        std::ifstream script(scriptFile);
        std::string line;
        while (std::getline(script, line)) printLine(line, delay);
    }
    std::string waitFor = env("STANDIN_WAIT_FOR");
    if (const std::string named = runFile(runs, n, "wait-for", ""); !named.empty()) {
        std::ifstream in(named);
        std::getline(in, waitFor);
    }
    while (!waitFor.empty() && !fs::exists(waitFor)) sleepMs(20);
    while (env("STANDIN_HOLD") == "1") sleepMs(20);
    const std::string exitFile = runFile(runs, n, "exit", "");
    if (!exitFile.empty()) {
        std::ifstream in(exitFile);
        int code = 0;
        in >> code;
        return code;
    }
    return envNumber("STANDIN_EXIT", 0);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    record(arguments);
    const std::string name = fs::path(arguments[0]).filename().string();
    const bool codex = name == "codex";
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (!codex && rest == std::vector<std::string>{"auth", "status", "--json"}) return signInCheck(false);
    if (codex && rest == std::vector<std::string>{"login", "status"}) return signInCheck(true);
    return run(rest);
}
