/*
 * Writes stills or a contact sheet of the source video under the episode's frames/ folder and
 * prints each written path on `out`. Positional times lead to grabStills, which grabs one still
 * per time. A --start/--end pair leads to makeSheet, which lays out 12 letterboxed frames in 4
 * columns. Both paths first check every time against project.json's duration, so a bad request
 * fails before any decoding. Progress lines go to `err` as the work advances.
 */
#include "Commands/Commands.h"

#include "CommandLine.h"
#include "EpisodeFiles.h"
#include "Media/ContactSheet.h"
#include "Media/FrameGrabber.h"
#include "Model/LayoutPlan.h"
#include "Progress.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "SecondsText.h"
#include "Support/NumberText.h"

#include <opencv2/imgproc.hpp>

#include <ostream>

namespace vantrel::engine {

namespace {

// Stills large enough to read a slide, small enough for an agent to open many.
constexpr int stillMaxWidth = 960;
// The count is checked before any time is parsed or any file is read.
constexpr size_t maxStills = 30;
// With 4 columns this gives a sheet of 3 rows.
constexpr int sheetFrames = 12;
constexpr int sheetColumns = 4;
constexpr int sheetThumbWidth = 320;
constexpr double jpegQuality = 0.82;

// No positionals are required by the spec, and any number is allowed; framesCommand decides
// whether times or a range were given.
const CommandSpec& spec() {
    static const CommandSpec spec{
        "frames",
        "<t> [<t> ...] | --start <s> --end <e>  [--folder <folder>]",
        "Stills of the source video written under frames/; prints the path of each file.\n"
        "With times: one still per time. With --start and --end: one contact sheet of 12 stills spread over the range.",
        {{"start", "s", "contact sheet from this time (seconds)"},
         {"end", "e", "contact sheet up to this time (seconds)"},
         {"folder", "folder", "the episode folder (default: the current folder)"}},
        0,
        SIZE_MAX};
    return spec;
}

// "frames/x.jpg" when the folder is the current one.
std::string shownPath(const ProjectFolder& folder, const std::filesystem::path& file) {
    // Relative to the episode folder: for a folder of ".", the path "./frames/x.jpg" normalises to
    // "frames/x.jpg".
    return (folder.url() / "frames" / file.filename()).lexically_normal().string();
}

void refusePastEnd(double t, const ProjectInfo& info) {
    // A duration of 0 or less is taken as unknown, and then no time is refused.
    if (info.source.duration > 0 && t > info.source.duration)
        throw UsageError(secondsText(t) + " is past the end of the video (" + secondsText(info.source.duration) +
                         " s).");
}

// The sheet's file name, zero-padded like the stills so names sort by time.
std::string sheetName(double start, double end) {
    // Names the sheet by its time range. A text shorter than 9 characters gets leading zeros, so a
    // 6-character "75.500" becomes "00075.500". Longer texts are left as they are.
    auto padded = [](double t) {
        std::string text = formatFixed(t, 3);
        if (text.size() < 9) text.insert(0, 9 - text.size(), '0');
        return text;
    };
    return "sheet-" + padded(start) + "-" + padded(end) + ".jpg";
}

Aspect sheetAspect(const SourceInfo& source) {
    // Missing or non-positive dimensions fall back to landscape, as do sources wider than tall. An
    // equal width and height gives square, and anything taller than wide gives vertical.
    if (source.width <= 0 || source.height <= 0 || source.width > source.height) return Aspect::landscape;
    return source.width == source.height ? Aspect::square : Aspect::vertical;
}

int grabStills(const ProjectFolder& folder, const std::vector<std::string>& texts, std::ostream& out,
               std::ostream& err) {
    if (texts.size() > maxStills)
        throw UsageError("Ask for at most " + std::to_string(maxStills) + " stills at once.");
    std::vector<double> times;
    // Every time is parsed before project.json is read, so a single bad time fails the whole
    // request with nothing written.
    for (const auto& text : texts) times.push_back(parseTime(text, "time"));

    requireDocument(folder.projectFile());
    const ProjectInfo info = folder.loadInfo();
    // Each time is checked before the first grab, so a late bad time does not leave earlier stills
    // behind.
    for (double t : times) refusePastEnd(t, info);
    const auto source = folder.sourceFile(info);

    ProgressReporter progress(err);
    progress.report(0, "frames");
    std::vector<std::filesystem::path> files;
    for (size_t i = 0; i < times.size(); ++i) {
        // Grabbing one time per call lets progress move after each still.
        auto grabbed = FrameGrabber::grab(source, std::vector<double>{times[i]}, stillMaxWidth, folder.framesDir());
        files.insert(files.end(), grabbed.begin(), grabbed.end());
        progress.report(double(i + 1) / double(times.size()), "frames");
    }
    for (const auto& file : files) out << shownPath(folder, file) << '\n';
    return 0;
}

int makeSheet(const ProjectFolder& folder, double start, double end, std::ostream& out, std::ostream& err) {
    // Checked before project.json is read, so an empty or reversed range fails without touching
    // the folder.
    if (end <= start) throw UsageError("--end must be after --start.");
    requireDocument(folder.projectFile());
    const ProjectInfo info = folder.loadInfo();
    refusePastEnd(start, info);
    // A start past the video was refused above. An end past it is clamped instead: with a 600 s
    // video, 590 to 700 becomes 590 to 600.
    if (info.source.duration > 0) end = std::min(end, info.source.duration);
    const auto source = folder.sourceFile(info);

    ProgressReporter progress(err);
    progress.report(0, "contact sheet");
    LayoutPlan plan;
    plan.aspect = sheetAspect(info.source);
    const RenderSize cellSize = renderSize(plan.aspect);
    // The whole picture, letterboxed into the cell: the agent sees the source, not a crop.
    const auto compose = [&](const DecodedFrame& frame, const LayoutSegment*, double) {
        cv::Mat cell(cellSize.height, cellSize.width, CV_8UC4, cv::Scalar(0, 0, 0, 255));
        // Scales the frame by the smaller ratio so the whole picture fits, then centres it on
        // black. For a 1920×1080 frame in a 1080×1920 cell, the scale is 0.5625, giving 1080×607
        // at y = 656. The max(1, …) keeps at least one pixel for extreme shapes.
        const double scale = std::min(double(cellSize.width) / frame.width(), double(cellSize.height) / frame.height());
        const int width = std::max(1, int(frame.width() * scale));
        const int height = std::max(1, int(frame.height() * scale));
        frame.image(DecodedFrame::Format::bgra, width, height)
            .copyTo(cell(cv::Rect((cellSize.width - width) / 2, (cellSize.height - height) / 2, width, height)));
        return cell;
    };
    const cv::Mat sheet =
        ContactSheet::make(source, plan, {start, end}, sheetFrames, sheetColumns, sheetThumbWidth, compose);

    // The frames folder is created here before the sheet file is written into it.
    std::filesystem::create_directories(folder.framesDir());
    const auto file = folder.framesDir() / sheetName(start, end);
    FrameGrabber::writeJPEG(sheet, file, jpegQuality);
    progress.report(1, "contact sheet");
    out << shownPath(folder, file) << '\n';
    return 0;
}

} // namespace

int framesCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto line = CommandLine::parse(spec(), arguments);
    if (line.helpRequested()) {
        out << spec().helpText();
        return 0;
    }
    // A lone --start or --end still selects the range form; requiredTime below then reports the
    // missing partner.
    const bool range = line.has("start") || line.has("end");
    if (range && !line.positionals().empty())
        throw UsageError("Give times or --start and --end, not both.");
    if (!range && line.positionals().empty())
        throw UsageError("Give one or more times, or --start and --end. Usage: vantrel frames " + spec().arguments);
    const ProjectFolder folder(line.folder());
    if (!range) return grabStills(folder, line.positionals(), out, err);
    return makeSheet(folder, line.requiredTime("start"), line.requiredTime("end"), out, err);
}

} // namespace vantrel::engine
