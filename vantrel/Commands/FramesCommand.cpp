#include "Commands/Commands.h"

#include <stdexcept>

namespace vantrel::engine {

int framesCommand(const Arguments&, std::ostream&, std::ostream&) {
    throw std::runtime_error("The frames command isn't available in this build.");
}

} // namespace vantrel::engine
