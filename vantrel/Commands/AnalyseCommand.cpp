#include "Commands/Commands.h"

#include <stdexcept>

namespace vantrel::engine {

int analyseCommand(const Arguments&, std::ostream&, std::ostream&) {
    throw std::runtime_error("The analyse command isn't available in this build.");
}

} // namespace vantrel::engine
