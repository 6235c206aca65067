/*
 * Writes and reads the run record as JSON and holds the naming rules for the files a run makes
 * under .agent. decode checks the agent, log name and pid while reading, so a damaged current.json
 * fails as corrupted instead of naming a stray file or process. runID and isLogName share the
 * "<seconds>-<skill>" form that AgentRunner::start builds log names from.
 */
#include "Agents/AgentRunRecord.h"

#include <regex>

namespace vantrel {

void AgentRunRecord::encode(JsonWriter& out) const {
    out.field("agent", rawValue(agent).toStdString());
    out.field("bootId", bootId);
    out.field("executable", executable);
    out.field("id", id);
    out.field("log", log);
    out.field("pid", pid);
    out.field("processStart", processStart);
    out.field("prompt", prompt);
    out.field("sessionId", sessionId);
    out.field("skill", skill);
    out.field("startedAt", startedAt);
}

AgentRunRecord AgentRunRecord::decode(const JsonReader& in) {
    AgentRunRecord record;
    const auto agent = in.field<std::string>("agent");
    // Only "claude" and "codex" pass; the line below then maps anything but "codex" to claude.
    if (agent != "claude" && agent != "codex") in.failCorrupted("agent is not claude or codex");
    record.agent = agent == "codex" ? AgentKind::codex : AgentKind::claude;
    record.id = in.field<std::string>("id");
    record.log = in.field<std::string>("log");
    // The log name is later joined to the .agent folder and opened, so it must be a bare name; the
    // pattern admits no slash or dot.
    if (!AgentRunFiles::isLogName(record.log)) in.failCorrupted("log is not a run log's name");
    record.pid = in.field<std::int32_t>("pid");
    if (record.pid <= 0) in.failCorrupted("pid is not a process id");
    record.prompt = in.field<std::string>("prompt");
    record.sessionId = in.optionalField<std::string>("sessionId");
    record.skill = in.field<std::string>("skill");
    record.startedAt = in.field<Date>("startedAt");
    record.bootId = in.optionalField<std::string>("bootId");
    record.processStart = in.optionalField<std::uint64_t>("processStart");
    record.executable = in.optionalField<std::string>("executable");
    return record;
}

namespace AgentRunFiles {

std::filesystem::path currentFile(const std::filesystem::path& folder) { return folder / ".agent" / "current.json"; }

std::string runID(Date start, const std::string& skill) {
    // Whole seconds only, so two starts of skill "cut" in the same second both give "1000-cut";
    // the log's creation adds the "-2" suffix.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count();
    return std::to_string(seconds) + "-" + skill;
}

bool isLogName(const std::string& name) {
    static const std::regex pattern("^[0-9]+-[a-z0-9-]+\\.jsonl$");
    // The length cap bounds the input given to the regex; a suffixed name like "1000-cut-2.jsonl"
    // still matches, because digits and '-' belong to the skill part.
    return name.size() <= 200 && std::regex_match(name, pattern);
}

bool isSkillName(const std::string& skill) {
    static const std::regex pattern("^[a-z0-9]+(-[a-z0-9]+)*$");
    return skill.size() <= 64 && std::regex_match(skill, pattern);
}

} // namespace AgentRunFiles

} // namespace vantrel
