/*
 * Renders one clip of an episode through ClipRenderer, with an optional x264 preset, the user's
 * media roots and a signal-driven cancel token. Progress goes to `err`. On success one "Rendered"
 * line goes to `out`. After each attempt, recordStep writes the render step into the project's
 * state. A failure marks the step failed; a success marks it done once every clip in clips.json is
 * rendered.
 */
#include "Commands/Commands.h"

#include "CommandLine.h"
#include "Model/ClipPlan.h"
#include "Progress.h"
#include "Project/ProjectFolder.h"
#include "Render/ClipRenderRun.h"
#include "StopOnSignal.h"
#include "UserMediaRoots.h"
#include "Support/NumberText.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ostream>

namespace vantrel::engine {

namespace {

// The only accepted --preset values, checked before the renderer sees them.
constexpr std::array<std::string_view, 10> x264Presets{"ultrafast", "superfast", "veryfast", "faster", "fast",
                                                       "medium",    "slow",      "slower",   "veryslow", "placebo"};

const CommandSpec& spec() {
    static const CommandSpec spec{
        "render",
        "<folder> --clip <id>",
        "Renders one clip of the episode to renders/<id>.mp4 with its captions (<id>.srt), poster (<id>.jpg)\n"
        "and its entry in renders/manifest.json. A clip unchanged since its last render is not rendered again.",
        {{"clip", "id", "the clip to render"},
         {"force", "", "render even when the clip is unchanged since its last render"},
         {"preset", "name", "the encoder's speed, ultrafast to veryslow (default veryfast)"}},
        1,
        1};
    return spec;
}

// The episode's render step, as the application keeps it: failed naming the
// clip, or done once every clip is rendered. project.json may be missing or
// busy; the render's own outcome is what counts, so a failure here is dropped.
void recordStep(const ProjectFolder& folder, const std::string& clipID, bool ok) {
    // Any exception from reading or updating the project is swallowed below, so bookkeeping never
    // replaces the render's own result or error.
    try {
        if (!ok) {
            folder.updateStep(Step::render, {StepState::Phase::failed, 0, "Clip " + clipID + " didn't render",
                                             std::chrono::system_clock::now()});
            return;
        }
        const ClipPlan plan = folder.loadClips();
        // Every clip's status is read back from clips.json after this render. An empty clip list
        // also counts as all rendered.
        const bool all = std::all_of(plan.clips.begin(), plan.clips.end(),
                                     [](const Clip& clip) { return clip.status == ClipStatus::rendered; });
        if (all)
            folder.updateStep(Step::render, {StepState::Phase::done, 1.0, std::nullopt, std::chrono::system_clock::now()});
    } catch (const std::exception&) {
    }
}

} // namespace

// vantrel render <folder> --clip <id>: one clip's files under renders/, with
// progress lines while it works and the clip's status in clips.json.
int renderCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto line = CommandLine::parse(spec(), arguments);
    if (line.helpRequested()) {
        out << spec().helpText();
        return 0;
    }
    const auto clip = line.value("clip");
    // Checked before the folder, so a missing --clip is reported first.
    if (!clip) throw UsageError("--clip <id> names the clip to render.");
    const ProjectFolder folder(line.positionals().front());
    // A missing folder is refused before the try block, so no failed step is recorded for it.
    if (!std::filesystem::is_directory(folder.url()))
        throw UsageError("There is no episode folder at " + folder.url().string() + ".");

    // An invalid clip id or preset thrown inside this block is also recorded as a failed render
    // step, named with the raw --clip text.
    try {
        const std::string clipID = parseClipID(*clip);
        ClipRenderer renderer;
        if (const auto preset = line.value("preset")) {
            if (std::find(x264Presets.begin(), x264Presets.end(), *preset) == x264Presets.end())
                throw UsageError("--preset must be one of ultrafast, superfast, veryfast, faster, fast, medium, slow, "
                                 "slower, veryslow, placebo.");
            renderer.preset = *preset;
        }
        renderer.mediaRoots = userMediaRoots();

        ProgressReporter progress(err);
        const StopOnSignal cancel;
        const RenderResult result = renderer.render(
            folder, clipID, line.has("force"),
            [&](double fraction, const std::string& phase) { progress.report(fraction, phase); }, cancel.token());
        recordStep(folder, clipID, true);
        // Prints, for example, "Rendered intro: renders/intro.mp4, 42.50 s." The file name comes
        // from the result, and the duration always has two decimals.
        out << "Rendered " << clipID << ": renders/" << result.file << ", " << formatFixed(result.duration, 2) << " s.\n";
        return 0;
    } catch (...) {
        // The step is recorded and the same exception rethrown, so runCommand still prints it and
        // sets the status.
        recordStep(folder, *clip, false);
        throw;
    }
}

} // namespace vantrel::engine
