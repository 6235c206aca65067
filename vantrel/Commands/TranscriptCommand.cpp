#include "Commands/Commands.h"

#include <stdexcept>

namespace vantrel::engine {

int transcriptCommand(const Arguments&, std::ostream&, std::ostream&) {
    throw std::runtime_error("The transcript command isn't available in this build.");
}

} // namespace vantrel::engine
