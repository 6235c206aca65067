#pragma once
// Runs one command from a table: the usage and version texts, and every
// failure turned into one `Error:` line and an exit status.

#include "Commands/Commands.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace vantrel::engine {

using Command = int (*)(const Arguments&, std::ostream&, std::ostream&);
using CommandTable = std::map<std::string, Command>;

int runCommand(const CommandTable& commands, const std::vector<std::string>& arguments, std::ostream& out,
               std::ostream& err);

} // namespace vantrel::engine
