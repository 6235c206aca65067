// Lays out the clip timeline of a 3-minute clip with 600 caption words at
// every zoom step, and prints the time per layout (rows updated as the view
// would update them).

#include "Timeline/TimelineBlockList.h"
#include "Timeline/TimelineLayout.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace vantrel;

int main() {
    constexpr double length = 180;
    constexpr int words = 600;
    Clip clip;
    clip.id = "c01";
    clip.start = 600;
    clip.end = 600 + length;
    clip.hook = "The hook";
    // Eleven splits at 615, 630, … 765 cut the 600–780 s clip into twelve 15 s parts.
    for (int i = 1; i < 12; ++i) clip.splits.push_back(clip.start + i * 15);
    clip.removed = {{clip.start + 45, clip.start + 60}};
    for (int i = 0; i < 10; ++i) {
        TextOverlay text;
        text.id = "t" + std::to_string(i + 1);
        text.text = "Overlay " + std::to_string(i + 1);
        text.start = clip.start + i * 17 + 1;
        text.end = text.start + 3;
        clip.texts.push_back(text);
        BRoll item;
        item.id = "b" + std::to_string(i + 1);
        item.start = clip.start + i * 17 + 5;
        item.end = item.start + 4;
        item.file = "broll/shot" + std::to_string(i) + ".mp4";
        clip.broll.push_back(item);
    }

    // Kept stretches with a pause cut every 6 s, and the deleted part.
    CutList cuts;
    double output = 0;
    // Each 6 s step keeps 5.6 s and cuts a 0.4 s pause after it. Steps at 648 and 654 fall in the
    // deleted 645–660 stretch and are skipped. That leaves 28 of 30 kept stretches, so output is
    // 156.8 s; the last runs 774–779.6.
    for (double t = clip.start; t < clip.end; t += 6) {
        const double end = std::min(t + 5.6, clip.end);
        // The step at 642 is not skipped, since only starts from 645 up to 660 are.
        if (t >= clip.start + 45 && t < clip.start + 60) continue;
        cuts.kept.push_back({t, end});
        output += end - t;
        cuts.removed.push_back({{end, end + 0.4}, CutList::Removal::Reason::pause, end});
    }
    // Three words a page over the output.
    std::vector<CaptionPage> pages;
    // 156.8 s / 600 words ≈ 0.261 s per word. The words are placed in output time, from 0 to
    // `output`.
    const double wordLength = output / words;
    // 600 is a multiple of three, so this gives exactly 200 pages and no partial page.
    for (int i = 0; i < words; i += 3) {
        CaptionPage page;
        for (int k = 0; k < 3; ++k) {
            CaptionWord word;
            word.text = "word" + std::to_string(i + k);
            word.start = (i + k) * wordLength;
            word.end = (i + k + 1) * wordLength;
            page.words.push_back(word);
        }
        page.start = page.words.front().start;
        page.end = page.words.back().end;
        pages.push_back(page);
    }
    std::vector<LayoutPiece> pieces;
    for (const ClipPiece& part : clip.parts()) {
        LayoutSegment segment;
        // Parts alternate fill, split, fill, … by index, so both layout modes appear in the layout
        // row.
        segment.layout = pieces.size() % 2 ? LayoutMode::split : LayoutMode::fill;
        segment.speaker = "S1";
        pieces.push_back({part.span, segment});
    }

    // The snapshot holds pointers, so clip, cuts, pages and pieces must outlive every
    // layOutTimeline call.
    TimelineSnapshot in;
    in.clip = &clip;
    in.cuts = &cuts;
    in.pages = &pages;
    in.style.hook.duration = 3;
    in.sourceLength = 3600;
    in.selection = EditorSelection{EditorSelection::Kind::captions};
    in.time = 42;
    in.layoutPieces = &pieces;
    in.speakerNames = {{"S1", "Ada"}};
    in.width = 1400;

    // These lists live across all runs and zooms, so each set() gets the previous layout, as the
    // view's rows would.
    TimelineBlockList captions, texts, layout;
    std::printf("3-minute clip, %d caption words (%zu pages), %zu cuts, width %.0f\n", words, pages.size(),
                cuts.removed.size(), in.width);
    std::printf("%8s %10s %12s %12s\n", "zoom", "pps", "layout ms", "worst ms");
    // Each zoom comes from zoomedIn on the one before. The loop ends after measuring the first
    // zoom at or above maxZoom.
    for (double zoom = 1;; zoom = zoomedIn(zoom)) {
        in.zoom = zoom;
        constexpr int runs = 50;
        double total = 0, worst = 0;
        TimelineLayout out;
        for (int run = 0; run < runs; ++run) {
            // The playhead runs 1, 1.5, … 25.5 s over the 50 runs.
            in.time = 1 + run * 0.5; // the playhead moves between layouts
            // Each time covers both the layout and the three row updates.
            const auto began = std::chrono::steady_clock::now();
            out = layOutTimeline(in);
            captions.set(out.captions);
            texts.set(out.texts);
            layout.set(out.layout);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            total += ms;
            worst = std::max(worst, ms);
        }
        // pps is read from the last run's layout.
        std::printf("%8.3f %10.2f %12.3f %12.3f\n", zoom, out.geometry.pps, total / runs, worst);
        if (zoom >= maxZoom) break;
    }
    return 0;
}
