#include "Commands/Commands.h"

#include <stdexcept>

namespace vantrel::engine {

int transcribeCommand(const Arguments&, std::ostream&, std::ostream&) {
    throw std::runtime_error("The transcribe command isn't available in this build.");
}

} // namespace vantrel::engine
