// Drawing cost of the overlay images at 1080 × 1920: one caption page (bold,
// outlined, with the spoken word popped) and one hook image. Each is drawn
// once per change in a render, so these figures bound the cost of a change.

#include "Overlay/CaptionImage.h"
#include "Overlay/Fonts.h"
#include "Overlay/HookImage.h"

#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

void useShippedFonts() {
    static bool done = false;
    if (done) return;
    const auto folder = Fonts::bundledFontsFolder();
    if (!folder.empty()) Fonts::useOnlyFontsIn(folder);
    done = true;
}

void captionPage(benchmark::State& state) {
    useShippedFonts();
    CaptionLook look;
    look.kind = CaptionLook::Kind::bold;
    look.font = "Avenir Next Heavy";
    look.sizeShare = 0.075;
    look.textColor = {1, 1, 1, 1};
    look.highlightColor = {1, 0.83, 0, 1};
    look.accentColor = {0, 0, 0, 1};
    look.highlightSpokenWord = true;
    std::vector<CaptionWord> words;
    double t = 0;
    for (const char* text : {"THIS", "IS", "HOW", "WE", "WON"}) {
        words.push_back({text, t, t + 0.3, std::nullopt, false, std::nullopt});
        t += 0.3;
    }
    if (state.range(0)) words[4].emoji = "🏆";
    for (auto _ : state) benchmark::DoNotOptimize(captionImage(look, {}, 1080, 1920, words, 2, 1.12));
}
BENCHMARK(captionPage)->Arg(0)->Arg(1)->ArgName("emoji")->Unit(benchmark::kMillisecond);

void hook(benchmark::State& state) {
    useShippedFonts();
    for (auto _ : state)
        benchmark::DoNotOptimize(hookImage("The one habit that doubled our revenue in a year", HookLook::bar,
                                           "Avenir Next Heavy", {1, 1, 1, 1}, {0.88, 0.14, 0.37, 1}, 1080, 1920));
}
BENCHMARK(hook)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
