#include "Commands/Commands.h"

#include <stdexcept>

namespace vantrel::engine {

int styleCommand(const Arguments&, std::ostream&, std::ostream&) {
    throw std::runtime_error("The style command isn't available in this build.");
}

} // namespace vantrel::engine
