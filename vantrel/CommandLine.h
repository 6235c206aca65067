#pragma once
// The one argument parser of the engine's commands. A command describes its
// options and positional arguments once; parsing refuses anything else before
// any work starts, and the same description prints the command's --help.
//
// Options are "--name value" or "--name=value"; "--" ends the options, so a
// positional argument may begin with a dash after it.

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::engine {

// A mistake in the command line; its message is shown as the `Error:` line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    std::string name;        // without the leading "--"
    std::string valueName{}; // empty for a switch that takes no value
    std::string help{};
};

struct CommandSpec {
    std::string name;                // "transcript"
    std::string arguments{};         // "[<folder>] --start <s> --end <e>"
    std::string summary{};           // one sentence
    std::vector<OptionSpec> options{};
    size_t minPositionals = 0;
    size_t maxPositionals = 0;       // SIZE_MAX for any number

    std::string helpText() const;
};

class CommandLine {
public:
    // Throws UsageError for an unknown option, a missing value or a wrong
    // number of positional arguments. "--help" anywhere asks for help instead.
    static CommandLine parse(const CommandSpec& spec, const std::vector<std::string>& arguments);

    bool helpRequested() const { return helpRequested_; }
    const std::vector<std::string>& positionals() const { return positionals_; }
    bool has(std::string_view option) const;
    std::optional<std::string> value(std::string_view option) const;

    // An option's value read as a time (see parseTime); none when absent.
    std::optional<double> time(std::string_view option) const;
    // Like time(), but the option must be there.
    double requiredTime(std::string_view option) const;

    // The episode folder: `--folder`, else the positional at `index` when
    // given, else the current folder ".".
    std::filesystem::path folder(std::optional<size_t> positionalIndex = std::nullopt) const;

private:
    bool helpRequested_ = false;
    std::vector<std::string> positionals_;
    std::map<std::string, std::string, std::less<>> values_;
};

// A time in seconds of the source video: a plain decimal number ("75.5",
// "3725"), finite and not negative. Anything else ("1:15", "abc", "nan", "-2")
// is a UsageError naming `what`.
double parseTime(std::string_view text, std::string_view what);

// A clip id as it may become a file name: 1 to 64 letters, digits, '-' or
// '_', starting with a letter or digit; a UsageError otherwise.
std::string parseClipID(std::string_view text);

} // namespace vantrel::engine
