/*
 * Gives a caption page's display text, its words joined by single blanks, and the index of the
 * word current at an output time.
 */
#include "Render/CaptionPage.h"

namespace vantrel {

std::string CaptionPage::text() const {
    std::string joined;
    for (const auto& word : words) {
        // The address check puts a blank before every later word, even when earlier words had
        // empty text.
        if (!joined.empty() || &word != &words.front()) joined += ' ';
        joined += word.text;
    }
    return joined;
}

std::optional<std::size_t> CaptionPage::activeWord(double time) const {
    std::optional<std::size_t> active;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i].start <= time + 0.001) active = i;
    return active;
}

} // namespace vantrel
