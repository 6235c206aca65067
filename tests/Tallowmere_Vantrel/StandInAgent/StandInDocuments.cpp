#include "StandInDocuments.h"

#include <cctype>
#include <string>
#include <vector>

namespace standin {

using nlohmann::json;

namespace {

struct Part {
    double start = 0;
    double end = 0;
    std::string text;
};

// The words from `first` up to `last` (not included) as one story part.
Part partOf(const json& words, std::size_t first, std::size_t last) {
    // The span runs from the first word's start to the last included word's end, so `first < last`
    // is required. The text keeps at most six words.
    Part part{words[first].value("start", 0.0), words[last - 1].value("end", 0.0), {}};
    for (std::size_t i = first; i < last && i < first + 6; ++i) {
        if (!part.text.empty()) part.text += ' ';
        part.text += words[i].value("text", std::string());
    }
    // Only the first character is upper-cased, so the hook reads as a sentence.
    if (!part.text.empty()) part.text[0] = char(std::toupper(static_cast<unsigned char>(part.text[0])));
    return part;
}

json storyClip(int number, const Part& a, const Part& b) {
    char id[8];
    // Numbers 1 to 3 give "c01" to "c03", which fit the eight-byte buffer.
    std::snprintf(id, sizeof id, "c%02d", number);
    return {{"id", id},
            {"start", a.start},
            {"end", b.end},
            {"hook", a.text},
            {"title", "Story " + std::to_string(number)},
            {"reason", "Two moments of the talk told as one."},
            {"story", json::array({{{"start", a.start}, {"end", a.end}}, {{"start", b.start}, {"end", b.end}}})}};
}

json post(const std::string& platform, const std::string& title, const std::string& caption) {
    json entry{{"platform", platform}, {"caption", caption}, {"hashtags", json::array({"shorts", "talk"})}};
    // Only the YouTube post gets a title.
    if (platform == "youtube") entry["title"] = title;
    return entry;
}

} // namespace

std::optional<json> storyPlan(const json& transcript, json plan) {
    const json words = transcript.value("words", json::array());
    const std::size_t n = words.size();
    // Three words or more leave every third non-empty. For example, n = 7 gives words 0–1, 2–3 and
    // 4–6, since n/3 = 2 and 2n/3 = 4.
    if (n < 3) return std::nullopt;
    const Part first = partOf(words, 0, n / 3);
    const Part second = partOf(words, n / 3, 2 * n / 3);
    const Part third = partOf(words, 2 * n / 3, n);
    // Other keys of the stored plan are kept, and so is a stored preset. The clips are always
    // replaced.
    if (!plan.is_object()) plan = json::object();
    plan["version"] = 1;
    if (!plan.contains("preset")) plan["preset"] = "";
    plan["clips"] = json::array({storyClip(1, first, third), storyClip(2, second, third), storyClip(3, first, second)});
    return plan;
}

json copyFor(const json& plan, double duration) {
    json clips = json::array();
    for (const json& clip : plan.value("clips", json::array())) {
        // The title falls back to the hook, then to "A clip". The caption quotes the hook, or else
        // the title.
        const std::string title = clip.value("title", clip.value("hook", std::string("A clip")));
        const std::string caption = "From the talk: \"" + clip.value("hook", title) + "\"";
        clips.push_back({{"id", clip.value("id", std::string())},
                         {"posts", json::array({post("youtube", title, caption), post("tiktok", title, caption)})}});
    }
    json chapters = json::array();
    // A duration of 35 gives chapters at 0, 10, 20 and 30 (Part 1 to 4). A duration of 20 or less
    // gives none.
    if (duration > 20)
        for (int start = 0; start < duration; start += 10)
            chapters.push_back({{"start", start}, {"title", "Part " + std::to_string(start / 10 + 1)}});
    return {{"version", 1},
            {"episode",
             {{"titles", json::array({"A talk in two voices"})},
              {"description", "Two people talk about short clips."},
              {"show_notes", "What was said, in order."},
              {"chapters", chapters},
              {"newsletter_subject", "This week's talk"},
              {"newsletter", "Two people talk about short clips."},
              {"thread", json::array({"Two people talk about short clips.", "The best moments are in the clips."})},
              {"thumbnail_titles", json::array({"Two voices", "Short clips win"})}}},
            {"clips", clips}};
}

} // namespace standin
