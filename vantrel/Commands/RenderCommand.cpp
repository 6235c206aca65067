#include "Commands/Commands.h"

#include <stdexcept>

namespace vantrel::engine {

int renderCommand(const Arguments&, std::ostream&, std::ostream&) {
    throw std::runtime_error("The render command isn't available in this build.");
}

} // namespace vantrel::engine
