#include "Commands/Commands.h"

#include <stdexcept>

namespace vantrel::engine {

int validateCommand(const Arguments&, std::ostream&, std::ostream&) {
    throw std::runtime_error("The validate command isn't available in this build.");
}

} // namespace vantrel::engine
