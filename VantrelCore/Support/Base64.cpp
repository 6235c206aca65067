/*
 * Converts bytes to and from standard padded Base64. encode turns each group of three bytes into
 * four characters and pads the last group with '='. decode is strict: the text length must be a
 * multiple of four, and '=' may stand only in the last two places of the final group. Nothing may
 * follow a '=', and any other character outside the alphabet rejects the whole text.
 */
#include "Support/Base64.h"

namespace vantrel::Base64 {

namespace {
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string encode(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Four characters for every started group of three bytes: 5 bytes reserve 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t a = bytes[i];
        const std::uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t group = (a << 16) | (b << 8) | c;
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        // One byte left over gives two characters and "=="; two bytes left over give three
        // characters and "=".
        text += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char ch = text[i + static_cast<std::size_t>(k)];
            // Padding counts only in positions 2 and 3 of the final group. A '=' anywhere else
            // fails valueOf and rejects the text.
            if (ch == '=' && last && k >= 2) {
                values[k] = 0;
                ++padding;
            } else if (padding > 0 || (values[k] = valueOf(ch)) < 0) {
                return std::nullopt;
            }
        }
        const std::uint32_t group = (std::uint32_t(values[0]) << 18) | (std::uint32_t(values[1]) << 12) |
                                    (std::uint32_t(values[2]) << 6) | std::uint32_t(values[3]);
        // A group with two '=' gives one byte, with one '=' two bytes, and with none three.
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

} // namespace vantrel::Base64
