/*
 * Parses a command's arguments against its CommandSpec into positionals and a map from option name
 * to value, then answers typed lookups lazily. Times go through parseTime and the episode folder
 * through folder(). Every mistake is thrown as a UsageError whose text fits on one line. helpText
 * builds the usage page from the same spec. parseClipID checks an id against ProjectFolder's rule.
 */
#include "CommandLine.h"

#include "Project/ProjectFolder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace vantrel::engine {

namespace {

const OptionSpec* findOption(const CommandSpec& spec, std::string_view name) {
    // A linear scan over the options; the first option with the name is returned.
    for (const auto& option : spec.options)
        if (option.name == name) return &option;
    return nullptr;
}

// Quoted for an error message, cut short so one line stays one line.
std::string inQuotes(std::string_view text) {
    // Cut at 60 chars and marked with an ellipsis. Line breaks and tabs become spaces so the
    // message stays one line.
    std::string shown(text.substr(0, 60));
    if (text.size() > 60) shown += "…";
    for (char& c : shown)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return "\"" + shown + "\"";
}

std::string runHelp(const CommandSpec& spec) {
    return " Run \"vantrel " + spec.name + " --help\" for its arguments.";
}

} // namespace

std::string CommandSpec::helpText() const {
    std::ostringstream text;
    text << "Usage: vantrel " << name;
    if (!arguments.empty()) text << ' ' << arguments;
    text << '\n';
    if (!summary.empty()) text << '\n' << summary << '\n';
    if (!options.empty()) {
        text << "\nOptions:\n";
        // width is the longest head, so every help text starts in the same column. With heads
        // "--start <s>" (11), "--folder <folder>" (17) and "--all" (5), --all gets 17 - 5 + 2 = 14
        // spaces.
        size_t width = 0;
        std::vector<std::string> heads;
        for (const auto& option : options) {
            std::string head = "--" + option.name;
            if (!option.valueName.empty()) head += " <" + option.valueName + ">";
            width = std::max(width, head.size());
            heads.push_back(std::move(head));
        }
        for (size_t i = 0; i < options.size(); ++i)
            text << "  " << heads[i] << std::string(width - heads[i].size() + 2, ' ') << options[i].help << '\n';
    }
    return text.str();
}

CommandLine CommandLine::parse(const CommandSpec& spec, const std::vector<std::string>& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Everything after "--", a lone "-", and anything not starting with '-' is positional.
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            line.positionals_.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Help returns at once, so later arguments and the positional count are not checked.
        if (argument == "--help" || argument == "-h") {
            line.helpRequested_ = true;
            return line;
        }
        // A negative number is a value the command refuses with its own
        // message, not an unknown option.
        if (!argument.starts_with("--")) {
            double ignored;
            // from_chars accepts a leading '-', so "-3" and "-2.5" are whole numbers kept as
            // positionals, while "-x" leaves text unread and is refused.
            auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), ignored);
            if (error == std::errc() && end == argument.data() + argument.size()) {
                line.positionals_.push_back(argument);
                continue;
            }
            throw UsageError("Unknown option " + inQuotes(argument) + "." + runHelp(spec));
        }
        std::string name = argument.substr(2);
        std::optional<std::string> inlineValue;
        // Splits at the first '=', so "--start=a=b" gives "a=b" and "--folder=" gives an empty
        // value.
        if (auto equals = name.find('='); equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        const OptionSpec* option = findOption(spec, name);
        if (!option) throw UsageError("Unknown option " + inQuotes("--" + name) + "." + runHelp(spec));
        // Switches are stored in values_ too, so a repeated switch is refused the same way.
        if (line.values_.contains(name)) throw UsageError("--" + name + " is given twice.");
        if (option->valueName.empty()) {
            if (inlineValue) throw UsageError("--" + name + " takes no value.");
            // A switch is stored with an empty value so has() finds it.
            line.values_.emplace(name, "");
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                throw UsageError("--" + name + " needs a value (<" + option->valueName + ">).");
            // The next argument is taken as the value even if it starts with '-'. That is how
            // "--start -2" reaches parseTime and its "before the start" message.
            inlineValue = arguments[++i];
        }
        line.values_.emplace(name, *inlineValue);
    }
    // Checked only after all arguments. With maxPositionals 2 and "a b c", positional index 2,
    // "c", is the one quoted.
    if (line.positionals_.size() < spec.minPositionals || line.positionals_.size() > spec.maxPositionals) {
        std::string message;
        if (line.positionals_.size() > spec.maxPositionals)
            message = "Unexpected argument " + inQuotes(line.positionals_[spec.maxPositionals]) + ".";
        else
            message = "Missing arguments.";
        throw UsageError(message + " Usage: vantrel " + spec.name + " " + spec.arguments);
    }
    return line;
}

bool CommandLine::has(std::string_view option) const { return values_.find(option) != values_.end(); }

std::optional<std::string> CommandLine::value(std::string_view option) const {
    if (auto found = values_.find(option); found != values_.end()) return found->second;
    return std::nullopt;
}

// An absent option gives nullopt. A present one is parsed on every call, so a bad time is refused
// only when it is asked for.
std::optional<double> CommandLine::time(std::string_view option) const {
    auto text = value(option);
    if (!text) return std::nullopt;
    return parseTime(*text, "--" + std::string(option));
}

double CommandLine::requiredTime(std::string_view option) const {
    auto seconds = time(option);
    if (!seconds) throw UsageError("--" + std::string(option) + " <seconds> is required.");
    return *seconds;
}

std::filesystem::path CommandLine::folder(std::optional<size_t> positionalIndex) const {
    // --folder comes before any positional. An empty --folder= is refused instead of falling back
    // to the current folder.
    if (auto given = value("folder")) {
        if (given->empty()) throw UsageError("--folder needs a folder.");
        return *given;
    }
    if (positionalIndex && *positionalIndex < positionals_.size()) {
        if (positionals_[*positionalIndex].empty()) throw UsageError("The folder argument is empty.");
        return positionals_[*positionalIndex];
    }
    // With neither --folder nor the positional, the current folder is used.
    return ".";
}

double parseTime(std::string_view text, std::string_view what) {
    auto refuse = [&] {
        return UsageError(std::string(what) + ": " + inQuotes(text) +
                          " is not a time; give seconds of the source video, such as 75.5.");
    };
    // Empty text and a leading '+' are refused before parsing.
    if (text.empty() || text.front() == '+') throw refuse();
    double seconds = 0;
    // The general format reads fixed or scientific notation. Leftover text, an out-of-range value
    // such as "1e999", and inf or nan all fail the check below.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds)) throw refuse();
    // "-0" parses as negative zero, which is not below 0, so it is accepted as the start.
    if (seconds < 0)
        throw UsageError(std::string(what) + ": " + inQuotes(text) + " is before the start of the video.");
    return seconds;
}

std::string parseClipID(std::string_view text) {
    // The id rule belongs to ProjectFolder. The message states it for the user.
    if (!ProjectFolder::isSafeClipID(text))
        throw UsageError(inQuotes(text) + " is not a clip id; ids are 1 to 64 letters, digits, '-' or '_', "
                                        "starting with a letter or digit (such as c01).");
    return std::string(text);
}

} // namespace vantrel::engine
