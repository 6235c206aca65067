#pragma once
// The errors of reading and writing episode documents. A reading error keeps
// the JSON path of the value that failed ("$.clips[2].texts[0].size") and the
// kind of failure, because the validators turn both into messages for the agent.

#include <stdexcept>
#include <string>

namespace vantrel {

class DocumentError : public std::runtime_error {
public:
    enum class Kind {
        corrupted,  // not JSON at all, or a value no case accepts (detail = description)
        missingKey, // a required key is absent (path ends with that key)
        null,       // a required value is null (detail = expected type name)
        wrongType,  // a value of another kind (detail = expected type name)
    };

    DocumentError(Kind kind, std::string path, std::string detail);

    Kind kind() const { return kind_; }
    // JSON path in snake-case keys, "$" for the root.
    const std::string& path() const { return path_; }
    // The expected type's short name ("Double", "String") for wrongType and
    // null, the description for corrupted, empty for missingKey.
    const std::string& detail() const { return detail_; }
    // The message without the path: "expected Double", "missing required field".
    std::string reason() const;

private:
    Kind kind_;
    std::string path_;
    std::string detail_;
};

// A value that cannot be written, such as a non-finite number.
class EncodingError : public std::runtime_error {
public:
    EncodingError(std::string path, const std::string& reason);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace vantrel
