/*
 * Builds the messages of the two document errors: reasonFor turns a kind and its detail into the
 * reason, which the DocumentError constructor prefixes with the path for what() and reason()
 * returns alone. EncodingError joins its path and reason the same way.
 */
#include "Model/DocumentError.h"

namespace vantrel {

namespace {
std::string reasonFor(DocumentError::Kind kind, const std::string& detail) {
    switch (kind) {
    case DocumentError::Kind::corrupted: return detail;
    case DocumentError::Kind::missingKey: return "missing required field";
    case DocumentError::Kind::null: return "expected " + detail + ", found null";
    case DocumentError::Kind::wrongType: return "expected " + detail;
    }
    return detail;
}
} // namespace

DocumentError::DocumentError(Kind kind, std::string path, std::string detail)
    : std::runtime_error(path + ": " + reasonFor(kind, detail)), kind_(kind), path_(std::move(path)),
      detail_(std::move(detail)) {}

std::string DocumentError::reason() const { return reasonFor(kind_, detail_); }

EncodingError::EncodingError(std::string path, const std::string& reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)) {}

} // namespace vantrel
