#pragma once
// Base64 text of bytes (standard alphabet, padded), as documents store them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::Base64 {

std::string encode(const std::vector<std::uint8_t>& bytes);
// None for text that is not padded standard Base64.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace vantrel::Base64
