/*
 * Prints the episode's style.json in a compact text form. The loaded style is converted back to
 * JSON and printed one section per line. An object section becomes "section: key=value …", an
 * empty one becomes "section: (none)", and any other value is printed after the colon. valueText
 * keeps each value readable back without ambiguity.
 */
#include "Commands/Commands.h"

#include "CommandLine.h"
#include "EpisodeFiles.h"
#include "Model/Style.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"

#include <ostream>

namespace vantrel::engine {

namespace {

const CommandSpec& spec() {
    static const CommandSpec spec{
        "style",
        "[<folder>]",
        "The episode style (style.json) in short form: one line per section, \"<section>: key=value ...\",\n"
        "with the keys as style.json spells them.",
        {{"folder", "folder", "the episode folder (default: the current folder)"}},
        0,
        1};
    return spec;
}

// Plain words stay bare; text with blanks, empty text and lists keep their
// JSON form so every value reads back unambiguously.
std::string valueText(const Json& value) {
    // A non-empty string with no blank, quote or '=' is printed bare, so "bold" stays bold.
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        const bool plain = !text.empty() && text.find_first_of(" \t\n\r\"=") == std::string::npos;
        if (plain) return text;
    }
    // Anything else is compact JSON: "two words" keeps its quotes, an empty string becomes "", and
    // a list prints as [1,2]. Invalid UTF-8 is replaced rather than thrown.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

int styleCommand(const Arguments& arguments, std::ostream& out, std::ostream&) {
    const auto line = CommandLine::parse(spec(), arguments);
    if (line.helpRequested()) {
        out << spec().helpText();
        return 0;
    }
    // Like the other agent commands, the folder defaults to the current one.
    const ProjectFolder folder(line.folder(0));
    requireDocument(folder.styleFile());
    const Json style = VantrelJSON::toJson(folder.loadStyle());

    for (const auto& [section, value] : style.items()) {
        out << section << ':';
        if (!value.is_object()) {
            out << ' ' << valueText(value) << '\n';
            continue;
        }
        if (value.empty()) out << " (none)";
        for (const auto& [key, setting] : value.items()) out << ' ' << key << '=' << valueText(setting);
        out << '\n';
    }
    return 0;
}

} // namespace vantrel::engine
