/*
 * Turns one log line from either agent tool into a list of items: session ids, feed lines, result
 * text, usage-limit notices and completion markers. line parses JSON without exceptions and hands
 * objects to the claude or codex grammar. Each grammar reads fields through small helpers that
 * give null or none for any missing or mistyped member, so a malformed event yields fewer items
 * rather than an error. Text the agent writes also goes to LimitDetector, which may add a Limit
 * item.
 */
#include "Agents/AgentEvents.h"

#include "Project/LimitDetector.h"

#include <QTextBoundaryFinder>

namespace vantrel::AgentEvents {

namespace {

using Json = nlohmann::json;

// Null when the value is not an object or lacks the key; the pointer points into `object` and
// lives only as long as it does.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// None when the member is missing or is not a string; numbers are not converted.
std::optional<std::string> eventString(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

bool isTrue(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

QString qstring(const std::string& text) { return QString::fromStdString(text); }

// The content blocks of a message event; none unless they are all objects.
const Json* contentBlocks(const Json& event) {
    const Json* message = member(event, "message");
    if (!message || !message->is_object()) return nullptr;
    const Json* content = member(*message, "content");
    if (!content || !content->is_array()) return nullptr;
    // A single element that is not an object drops the whole message, not just that element.
    for (const Json& block : *content)
        if (!block.is_object()) return nullptr;
    return content;
}

// The first `count` user-perceived characters.
QString firstCharacters(const QString& text, int count) {
    // Counts grapheme boundaries, so an emoji built from several code points counts as one. Text
    // shorter than `count` comes back whole. For example count 3 on "abcd" stops at boundary 3 and
    // gives "abc"; count 0 gives "".
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype end = 0;
    while (seen < count) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0) return text;
        end = next;
        ++seen;
    }
    return text.left(end);
}

void askLimit(std::vector<Item>& items, const std::string& text, Instant now) {
    // Adds a Limit item only when the detector recognises a notice, carrying its reset time if the
    // notice names one.
    if (const auto limit = LimitDetector::detect(text, now)) items.emplace_back(Limit{limit->resetAt});
}

// The error text of a tool result: string content as it is, or the text members of an array's
// elements joined by spaces. Any other content gives an empty text.
QString toolErrorText(const Json& block) {
    const Json* content = member(block, "content");
    if (!content) return {};
    if (content->is_string()) return qstring(content->get<std::string>());
    if (!content->is_array()) return {};
    QStringList parts;
    for (const Json& element : *content)
        if (const auto text = eventString(element, "text")) parts << qstring(*text);
    return parts.join(QLatin1Char(' '));
}

} // namespace

std::vector<Item> claude(const Json& event, Instant now) {
    std::vector<Item> items;
    // Session comes first whenever the event carries a session_id, whatever its type.
    if (const auto session = eventString(event, "session_id")) items.emplace_back(Session{qstring(*session)});
    const auto type = eventString(event, "type");
    if (!type) return items;

    if (*type == "assistant") {
        const Json* blocks = contentBlocks(event);
        if (!blocks) return items;
        for (const Json& block : *blocks) {
            const auto blockType = eventString(block, "type");
            // The comparison with an optional holding "text" is false when the type is missing, so
            // blocks with no type fall through and are skipped.
            if (blockType == std::optional<std::string>("text")) {
                // What the agent says is never shown; the tool tells of a limit this way too.
                if (const auto text = eventString(block, "text")) askLimit(items, *text, now);
                continue;
            }
            if (blockType != std::optional<std::string>("tool_use")) continue;
            const auto name = eventString(block, "name");
            if (!name) continue;
            const Json* input = member(block, "input");
            // A missing or non-object input becomes an empty object, so activity gives its
            // fallback texts.
            items.emplace_back(activity(qstring(*name), input && input->is_object() ? *input : Json::object()));
        }
    } else if (*type == "user") {
        const Json* blocks = contentBlocks(event);
        if (!blocks) return items;
        for (const Json& block : *blocks) {
            // Only tool results whose is_error is true become problem lines; successful results
            // add nothing.
            if (eventString(block, "type") != std::optional<std::string>("tool_result") || !isTrue(block, "is_error"))
                continue;
            items.emplace_back(ActivityLine::make(ActivityLine::Kind::problem,
                                                  QStringLiteral("A step didn't work; trying again"),
                                                  firstCharacters(toolErrorText(block), 160)));
        }
    } else if (*type == "result") {
        const std::string result = eventString(event, "result").value_or(std::string());
        const auto subtype = eventString(event, "subtype").value_or(std::string());
        // A subtype starting with "error" marks failure even when is_error is false; rfind at
        // position 0 is a prefix test.
        const bool isError = isTrue(event, "is_error") || subtype.rfind("error", 0) == 0;
        // A limit is not always flagged as an error.
        askLimit(items, result, now);
        // Every result event adds a Result, even one with no result text, after any Limit item.
        items.emplace_back(Result{qstring(result)});
        const Json* errorFlag = member(event, "is_error");
        // Completed also needs is_error present as a boolean, so a result event without that flag
        // is not counted as a success.
        if (!isError && errorFlag && errorFlag->is_boolean()) items.emplace_back(Completed{});
    }
    return items;
}

std::vector<Item> codex(const Json& event, Instant now) {
    std::vector<Item> items;
    // The thread id plays the part of the session id.
    if (const auto thread = eventString(event, "thread_id")) items.emplace_back(Session{qstring(*thread)});
    const auto type = eventString(event, "type");
    if (!type) return items;
    const Json* item = member(event, "item");
    // A missing or non-object item reads as an empty object, which leaves itemType as none.
    const Json emptyItem = Json::object();
    const Json& itemObject = item && item->is_object() ? *item : emptyItem;
    const auto itemType = eventString(itemObject, "type");

    if (*type == "item.started") {
        if (itemType == std::optional<std::string>("command_execution"))
            if (const auto command = eventString(itemObject, "command"))
                items.emplace_back(activity(QStringLiteral("Bash"), Json{{"command", *command}}));
    } else if (*type == "item.completed") {
        if (itemType == std::optional<std::string>("file_change")) {
            items.emplace_back(ActivityLine::make(ActivityLine::Kind::done, QStringLiteral("Saved changes")));
        } else if (itemType == std::optional<std::string>("agent_message")) {
            if (const auto text = eventString(itemObject, "text")) {
                askLimit(items, *text, now);
                items.emplace_back(Result{qstring(*text)});
            }
        }
    } else if (*type == "turn.completed") {
        items.emplace_back(Completed{});
    } else if (*type == "turn.failed" || *type == "error") {
        std::string message;
        const Json* error = member(event, "error");
        // A nested error.message wins; otherwise the top-level message is used, else an empty
        // text.
        if (error && error->is_object() && eventString(*error, "message"))
            message = *eventString(*error, "message");
        else
            message = eventString(event, "message").value_or(std::string());
        // Unlike the other branches, a detected limit here takes the place of the Result instead
        // of coming before it.
        if (const auto limit = LimitDetector::detect(message, now))
            items.emplace_back(Limit{limit->resetAt});
        else
            items.emplace_back(Result{qstring(message)});
    }
    return items;
}

std::vector<Item> line(std::string_view text, AgentKind agent, Instant now) {
    // With exceptions turned off, a parse failure gives a discarded value instead of throwing.
    const Json event = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!event.is_discarded() && event.is_object())
        return agent == AgentKind::codex ? codex(event, now) : claude(event, now);
    std::vector<Item> items;
    // Non-JSON text and JSON that is not an object go whole to the limit detector.
    askLimit(items, std::string(text), now);
    return items;
}

} // namespace vantrel::AgentEvents
