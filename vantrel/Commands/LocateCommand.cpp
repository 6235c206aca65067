#include "Commands/Commands.h"

#include <stdexcept>

namespace vantrel::engine {

int locateCommand(const Arguments&, std::ostream&, std::ostream&) {
    throw std::runtime_error("The locate command isn't available in this build.");
}

} // namespace vantrel::engine
