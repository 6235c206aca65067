/*
 * Writes the editing timelines as XML text: an FCPXML document with one project per clip and an
 * xmeml document with one sequence per clip, both pointing at the one source file. Rate turns
 * seconds into whole frames and frame counts into each format's time notation, and framed lays a
 * clip's kept spans end to end on its timeline. Text placed in the XML first loses the characters
 * XML 1.0 forbids, then has its markup characters escaped. Both timelines use a 1080 by 1920
 * sequence, while the source keeps its own size.
 */
#include "Export/TimelineExport.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace vantrel::Exporter {

namespace {

// The timeline's frame rate: the source's, or 30 when it is not known.
struct Rate {
    double r;
    bool ntsc;
    std::int64_t base;

    explicit Rate(double fps) {
        // Non-finite, zero or negative rates fall back to 30.
        r = (std::isfinite(fps) && fps > 0) ? fps : 30;
        // Rates within 0.02 of 29.97, 59.94 or 23.976 count as NTSC. They are timed in 1001-tick
        // frames of the rounded base: 30, 60 or 24.
        ntsc = std::fabs(r - 29.97) < 0.02 || std::fabs(r - 59.94) < 0.02 || std::fabs(r - 23.976) < 0.02;
        base = std::llround(r);
    }

    // Whole frames in `seconds`, halves away from zero; a negative length is none.
    std::int64_t frames(double seconds) const {
        double product = seconds * r;
        // A NaN or infinite product gives 0 frames.
        return std::isfinite(product) ? std::llround(product) : 0;
    }

    std::string time(std::int64_t frameCount) const {
        // Example: 100 frames at 29.97 give "100100/30000s", and at 25 they give "100/25s".
        if (ntsc) return std::to_string(frameCount * 1001) + "/" + std::to_string(base * 1000) + "s";
        return std::to_string(frameCount) + "/" + std::to_string(base) + "s";
    }

    std::string ratePiece() const {
        return "<rate><timebase>" + std::to_string(base) + "</timebase><ntsc>" + (ntsc ? "TRUE" : "FALSE") +
               "</ntsc></rate>";
    }
};

// Reversed or empty spans count as zero length.
double spanLength(const TimeSpan& span) { return span.end - span.start > 0 ? span.end - span.start : 0; }

// The clip's spans measured in whole frames: each length is rounded once, and
// positions are sums of those lengths, so pieces never overlap or leave gaps.
struct FramedSpan {
    std::int64_t in;
    std::int64_t length;
    std::int64_t position;
};

std::vector<FramedSpan> framed(const std::vector<TimeSpan>& kept, const Rate& rate) {
    std::vector<FramedSpan> spans;
    std::int64_t position = 0;
    for (const auto& span : kept) {
        // Example at 30 fps: kept [1.0, 2.5] and [3.0, 4.2] give lengths 45 and 36 at positions 0
        // and 45, for a total of 81. Each `in` is its start rounded on its own, here 30 and 90.
        const std::int64_t length = rate.frames(spanLength(span));
        spans.push_back({rate.frames(span.start), length, position});
        position += length;
    }
    return spans;
}

std::int64_t totalFrames(const std::vector<FramedSpan>& spans) {
    return spans.empty() ? 0 : spans.back().position + spans.back().length;
}

// Gives "01 Label", padded to two digits like the export's file names.
std::string numberedLabel(size_t position, const std::string& label) {
    std::string number = std::to_string(position);
    if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
    return number + " " + label;
}

// Code points allowed by XML 1.0: tab, line feed, carriage return, and
// U+0020–U+D7FF, U+E000–U+FFFD, U+10000–U+10FFFF. Malformed UTF-8 is dropped too.
std::string withoutForbiddenCharacters(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is
        // 4. A stray continuation byte or any other lead gives 0 and is dropped alone, as is a
        // sequence cut off by the end of the text.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // Keeps the lead's payload bits with mask 0x1F for two bytes, 0x0F for three and 0x07 for
        // four. Example: C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool wellFormed = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) wellFormed = false;
            code = (code << 6) | (next & 0x3F);
        }
        const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                             (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (wellFormed && allowed) kept.append(text.substr(i, length));
        // A malformed sequence drops only its lead byte, so the bytes after it are examined
        // afresh. A well-formed but forbidden character, such as U+0001 or a surrogate, is dropped
        // whole.
        i += wellFormed ? length : 1;
    }
    return kept;
}

std::string fileName(const std::filesystem::path& source) { return xmlEscaped(source.filename().string()); }

// The source as an absolute file URL string.
std::string fileURL(const std::filesystem::path& source) {
    std::string url = "file://";
    static const std::string_view unreserved = "-._~/!$&'()*+,;=:@";
    for (unsigned char c : source.string()) {
        // Every other byte, including each byte of a non-ASCII character, becomes an uppercase
        // %XX, so a space gives %20. The path is used as given and is not made absolute here.
        if (std::isalnum(c) || unreserved.find(char(c)) != std::string_view::npos) {
            url += char(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0xF];
        }
    }
    // The URL is escaped again for XML, so an "&" kept in the path becomes "&amp;".
    return xmlEscaped(url);
}

} // namespace

// Apostrophes are left as they are; every attribute written in this file is in double quotes.
std::string xmlEscaped(const std::string& text) {
    std::string escaped;
    for (char c : withoutForbiddenCharacters(text)) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string fcpxmlTime(double seconds, double fps) {
    const Rate rate(fps);
    return rate.time(rate.frames(seconds));
}

std::string fcpxmlFrameDuration(double fps) {
    const Rate rate(fps);
    // One frame's duration: "1001/30000s" at 29.97 and "1/25s" at 25.
    if (rate.ntsc) return "1001/" + std::to_string(rate.base * 1000) + "s";
    return "1/" + std::to_string(rate.base) + "s";
}

std::string fcpxmlDocument(const std::string& title, const std::filesystem::path& source, const SourceInfo& info,
                           const std::vector<TimelineClip>& items) {
    const Rate rate(info.fps);
    const std::string frameDuration = fcpxmlFrameDuration(info.fps);
    std::string xml;
    auto line = [&xml](int indent, const std::string& text) { xml += std::string(size_t(indent), ' ') + text + "\n"; };

    line(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    line(0, "<!DOCTYPE fcpxml>");
    line(0, R"(<fcpxml version="1.10">)");
    line(2, "<resources>");
    // r1 is the source's format, r2 the vertical sequence format, and r3 the source asset in
    // format r1.
    line(4, R"(<format id="r1" frameDuration=")" + frameDuration + R"(" width=")" + std::to_string(info.width) +
                R"(" height=")" + std::to_string(info.height) + R"("/>)");
    line(4, R"(<format id="r2" frameDuration=")" + frameDuration + R"(" width="1080" height="1920"/>)");
    line(4, R"(<asset id="r3" name=")" + fileName(source) + R"(" start="0s" duration=")" +
                rate.time(rate.frames(info.duration)) + R"(" hasVideo="1" hasAudio=")" + (info.hasAudio ? "1" : "0") +
                R"(" format="r1" audioSources="1" audioChannels="2">)");
    line(6, R"(<media-rep kind="original-media" src=")" + fileURL(source) + R"("/>)");
    line(4, "</asset>");
    line(2, "</resources>");
    line(2, "<library>");
    line(4, R"(<event name=")" + xmlEscaped(title) + R"(">)");
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const auto spans = framed(item.kept, rate);
        line(6, R"(<project name=")" + xmlEscaped(numberedLabel(i + 1, item.label)) + R"(">)");
        line(8, R"(<sequence format="r2" duration=")" + rate.time(totalFrames(spans)) +
                    R"(" tcStart="0s" tcFormat="NDF" audioLayout="stereo" audioRate="48k">)");
        line(10, "<spine>");
        // `offset` is the piece's place on the clip's timeline and `start` its in-point in the
        // source, both in frames of the same rate.
        for (const auto& span : spans)
            line(12, R"(<asset-clip ref="r3" offset=")" + rate.time(span.position) + R"(" start=")" +
                         rate.time(span.in) + R"(" duration=")" + rate.time(span.length) + R"(" name=")" +
                         xmlEscaped(item.label) + R"(" tcFormat="NDF"/>)");
        line(10, "</spine>");
        line(8, "</sequence>");
        line(6, "</project>");
    }
    line(4, "</event>");
    line(2, "</library>");
    line(0, "</fcpxml>");
    return xml;
}

std::string premiereDocument(const std::string& title, const std::filesystem::path& source, const SourceInfo& info,
                             const std::vector<TimelineClip>& items) {
    const Rate rate(info.fps);
    const std::string sourceFrames = std::to_string(rate.frames(info.duration));
    // The full file definition goes into the first clip item only; later items refer to it by id.
    const std::string fullFile = R"(<file id="file-1"><name>)" + fileName(source) + "</name><pathurl>" +
                                 fileURL(source) + "</pathurl>" + rate.ratePiece() + "<duration>" + sourceFrames +
                                 "</duration><media><video><samplecharacteristics><width>" +
                                 std::to_string(info.width) + "</width><height>" + std::to_string(info.height) +
                                 "</height></samplecharacteristics></video><audio><channelcount>2</channelcount>"
                                 "</audio></media></file>";
    const std::string fileReference = R"(<file id="file-1"/>)";

    std::string xml;
    auto line = [&xml](const std::string& text) { xml += text + "\n"; };
    line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    line("<!DOCTYPE xmeml>");
    line(R"(<xmeml version="4">)");
    line("<project><name>" + xmlEscaped(title) + "</name><children>");

    size_t itemNumber = 0;
    bool fileDefined = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const auto spans = framed(item.kept, rate);
        const std::string label = xmlEscaped(item.label);
        // start and end count frames on the sequence, in and out count frames in the source, and
        // duration is the whole source's length.
        auto body = [&](const FramedSpan& span) {
            return "<name>" + label + "</name><duration>" + sourceFrames + "</duration>" + rate.ratePiece() +
                   "<start>" + std::to_string(span.position) + "</start><end>" +
                   std::to_string(span.position + span.length) + "</end><in>" + std::to_string(span.in) +
                   "</in><out>" + std::to_string(span.in + span.length) + "</out>";
        };

        line(R"(<sequence id="seq-)" + std::to_string(i + 1) + R"("><name>)" +
             xmlEscaped(numberedLabel(i + 1, item.label)) + "</name><duration>" +
             std::to_string(totalFrames(spans)) + "</duration>" + rate.ratePiece());
        line("<media><video><format><samplecharacteristics>" + rate.ratePiece() +
             "<width>1080</width><height>1920</height></samplecharacteristics></format><track>");
        // Audio items take the same numbers as this sequence's video items, so a1 sits beside v1.
        // They always refer to the file, since a video item has already defined it by then.
        const size_t firstNumber = itemNumber + 1;
        for (const auto& span : spans) {
            ++itemNumber;
            line(R"(<clipitem id="v)" + std::to_string(itemNumber) + R"(">)" + body(span) +
                 (fileDefined ? fileReference : fullFile) + "</clipitem>");
            fileDefined = true;
        }
        line("</track></video><audio><track>");
        for (size_t k = 0; k < spans.size(); ++k)
            line(R"(<clipitem id="a)" + std::to_string(firstNumber + k) + R"(">)" + body(spans[k]) + fileReference +
                 "<sourcetrack><mediatype>audio</mediatype><trackindex>1</trackindex></sourcetrack></clipitem>");
        line("</track></audio></media></sequence>");
    }
    line("</children></project>");
    line("</xmeml>");
    return xml;
}

} // namespace vantrel::Exporter
