/*
 * Formats seconds to three decimals, then trims the trailing zeros.
 */
#include "SecondsText.h"

#include "Support/NumberText.h"

namespace vantrel::engine {

std::string secondsText(double seconds) {
    std::string text = formatFixed(seconds, 3);
    // Trimming only after a point keeps whole numbers such as "3720" intact; "65.200" becomes
    // "65.2".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // Tiny negatives such as -0.0001 format to "-0.000" and trim to "-0", which is shown as "0".
    if (text == "-0") text = "0";
    return text;
}

} // namespace vantrel::engine
