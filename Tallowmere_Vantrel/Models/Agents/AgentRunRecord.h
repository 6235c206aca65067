#pragma once
// The record of the run being followed, kept in .agent/current.json while the
// run lasts, so that a run still going after a relaunch is found again.

#include "App/AgentKind.h"
#include "Model/JsonCoding.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

struct AgentRunRecord {
    std::string id; // "<whole seconds since 1970>-<skill>", with "-2", "-3"… when taken
    AgentKind agent = AgentKind::claude;
    std::string skill;
    std::int32_t pid = 0;
    Date startedAt{};
    std::string log; // "<id>.jsonl", inside .agent
    std::optional<std::string> sessionId; // the session the run was asked to resume
    std::string prompt;
    // Who the process is, beside its pid: the kernel's boot, the process's start
    // time in clock ticks after boot and the tool started. A pid is followed or
    // signalled only while all of them still match.
    std::optional<std::string> bootId;
    std::optional<std::uint64_t> processStart;
    std::optional<std::string> executable;

    bool operator==(const AgentRunRecord&) const = default;

    void encode(JsonWriter& out) const;
    // Every key but the session and the identity is required; the log must be a
    // bare file name of the run-id form. Throws DocumentError.
    static AgentRunRecord decode(const JsonReader& in);
};

namespace AgentRunFiles {
// .agent/current.json inside the episode folder.
std::filesystem::path currentFile(const std::filesystem::path& folder);
// "<seconds>-<skill>".
std::string runID(Date start, const std::string& skill);
// Whether a name read from the record may be opened: "<digits>-<skill>.jsonl".
bool isLogName(const std::string& name);
// Whether a skill name may become part of a file name.
bool isSkillName(const std::string& skill);
} // namespace AgentRunFiles

} // namespace vantrel
