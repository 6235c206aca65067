/*
 * Loads, checks, reads and edits an episode folder's project.json, held as an nlohmann::json
 * record. load reads the file through readJsonFile, and fromJson runs isProjectRecord over every
 * required key and nested object; only a record that passes becomes a ProjectDocument, since the
 * constructor is private. The getters can therefore use at() and get<> with no checks of their
 * own. The setters change only their own keys, and save writes back the whole record, unknown keys
 * included, as indented JSON through an atomic file write.
 */
#include "Library/ProjectDocument.h"

#include "Support/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <initializer_list>

namespace vantrel {
namespace {

using nlohmann::json;

// Each has* check is false both when the key is absent and when its value is of another JSON kind;
// hasInteger takes only integer numbers, so 3.0 fails here where hasNumber passes.
bool hasString(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string();
}
bool hasNumber(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number();
}
bool hasInteger(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number_integer();
}
// The key must hold a string that the ISO date parser accepts; a string such as "yesterday" makes
// the whole record fail.
bool hasDate(const json& object, const char* key) {
    return hasString(object, key) && parseDocumentDate(object.at(key).get<std::string>()).isValid();
}
// Optional keys may be absent or null; when present they must have their kind.
bool optionalOf(const json& object, const char* key, bool (*check)(const json&, const char*)) {
    // Example: "show": null and a missing "show" both pass, while "show": 5 fails.
    const auto it = object.find(key);
    return it == object.end() || it->is_null() || check(object, key);
}

// The five phase names, matched exactly and case-sensitively; "Done" gives none, which makes
// isStepState reject that step.
std::optional<StepPhase> phaseFromText(const std::string& text) {
    if (text == "pending") return StepPhase::pending;
    if (text == "running") return StepPhase::running;
    if (text == "done") return StepPhase::done;
    if (text == "failed") return StepPhase::failed;
    if (text == "paused") return StepPhase::paused;
    return std::nullopt;
}

// A step needs a known phase and a date; progress may be any number, since its range is not
// checked, and message may be absent, null or a string.
bool isStepState(const json& state) {
    return state.is_object() && hasString(state, "phase") &&
           phaseFromText(state.at("phase").get<std::string>()) && hasNumber(state, "progress") &&
           hasDate(state, "updated_at") && optionalOf(state, "message", hasString);
}

// There is no boolean helper, so has_audio is tested directly. Width and height must be integers,
// while duration and fps may be any number.
bool isSource(const json& source) {
    return source.is_object() && hasString(source, "file") && hasString(source, "original_name") &&
           hasNumber(source, "duration") && hasInteger(source, "width") && hasInteger(source, "height") &&
           hasNumber(source, "fps") && source.contains("has_audio") && source.at("has_audio").is_boolean();
}

bool isPlan(const json& plan) {
    return plan.is_object() && hasNumber(plan, "min_length") && hasNumber(plan, "max_length") &&
           hasString(plan, "prompt") && hasInteger(plan, "target_count") && hasString(plan, "aspect");
}

// Only presence and kind are checked: version may hold any integer, keys that are not listed are
// allowed and kept, and an empty steps object passes.
bool isProjectRecord(const json& record) {
    if (!record.is_object()) return false;
    if (!hasInteger(record, "version") || !hasString(record, "id") || !hasString(record, "title") ||
        !hasDate(record, "created_at") || !hasDate(record, "updated_at") || !hasString(record, "agent"))
        return false;
    if (!optionalOf(record, "show", hasString) || !optionalOf(record, "episode_number", hasInteger)) return false;
    if (!record.contains("source") || !isSource(record.at("source"))) return false;
    if (!record.contains("plan") || !isPlan(record.at("plan"))) return false;
    const auto steps = record.find("steps");
    if (steps == record.end() || !steps->is_object()) return false;
    // One malformed step rejects the whole document, which is what lets stepPhases dereference
    // every phase without a check.
    for (const auto& [name, state] : steps->items())
        if (!isStepState(state)) return false;
    return true;
}

// get<std::string> throws on a value that is not a string; callers pass only keys that validation
// has already proved to be strings.
QString text(const json& value) { return QString::fromStdString(value.get<std::string>()); }

} // namespace

// A missing or unreadable file gives none.
std::optional<json> readJsonFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // With no callback and exceptions turned off, malformed or empty input comes back as a
    // discarded value instead of throwing.
    json parsed = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

QDateTime parseDocumentDate(const std::string& text) {
    // Text the ISO parser cannot read gives an invalid QDateTime, which hasDate treats as a
    // rejection.
    return QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
}

std::string formatDocumentDate(const QDateTime& date) {
    // The date is converted to UTC first, so a local 14:00 at +02:00 is written as 12:00:00Z; the
    // ISO form keeps whole seconds only.
    return date.toUTC().toString(Qt::ISODate).toStdString();
}

std::optional<ProjectDocument> ProjectDocument::load(const QString& folder) {
    // A missing file or bad JSON stops here, before any validation runs.
    auto parsed = readJsonFile(QDir(folder).filePath(QStringLiteral("project.json")));
    if (!parsed) return std::nullopt;
    return fromJson(std::move(*parsed));
}

std::optional<ProjectDocument> ProjectDocument::fromJson(nlohmann::json record) {
    if (!isProjectRecord(record)) return std::nullopt;
    return ProjectDocument(std::move(record));
}

// Safe to read with at() because fromJson has already required "title" to be a string.
QString ProjectDocument::title() const { return text(json_.at("title")); }

std::optional<QString> ProjectDocument::show() const {
    const auto it = json_.find("show");
    if (it == json_.end() || it->is_null()) return std::nullopt;
    return text(*it);
}

std::optional<int> ProjectDocument::episodeNumber() const {
    const auto it = json_.find("episode_number");
    if (it == json_.end() || it->is_null()) return std::nullopt;
    // An integer proved by hasInteger, read as int.
    return it->get<int>();
}

double ProjectDocument::duration() const { return json_.at("source").at("duration").get<double>(); }

QDateTime ProjectDocument::updatedAt() const {
    return parseDocumentDate(json_.at("updated_at").get<std::string>());
}

QString ProjectDocument::sourceFile() const { return text(json_.at("source").at("file")); }

QString ProjectDocument::sourceOriginalName() const { return text(json_.at("source").at("original_name")); }

StepPhases ProjectDocument::stepPhases() const {
    StepPhases phases;
    for (const auto& [name, state] : json_.at("steps").items())
        phases[QString::fromStdString(name)] = *phaseFromText(state.at("phase").get<std::string>());
    return phases;
}

// The setters write values of the kind the validation requires, so the getters stay sound
// afterwards; setShow also replaces a stored null.
void ProjectDocument::setShow(const QString& show) { json_["show"] = show.toStdString(); }

void ProjectDocument::setEpisodeNumber(int number) { json_["episode_number"] = number; }

void ProjectDocument::setSourceOriginalName(const QString& name) {
    json_["source"]["original_name"] = name.toStdString();
}

// The other document's whole state object is copied, so phase, progress, dates and message move
// together. json_["steps"] is known to exist because this record passed validation.
void ProjectDocument::copyStep(const QString& step, const ProjectDocument& from) {
    const std::string key = step.toStdString();
    const auto& fromSteps = from.json_.at("steps");
    if (const auto it = fromSteps.find(key); it != fromSteps.end())
        json_["steps"][key] = *it;
    else
        json_["steps"].erase(key);
}

void ProjectDocument::save(const QString& folder) const {
    const QString path = QDir(folder).filePath(QStringLiteral("project.json"));
    // Two-space indentation with a closing newline; the other keys go out as they were loaded.
    writeFileAtomically(path.toStdString(), json_.dump(2) + "\n");
}

} // namespace vantrel
