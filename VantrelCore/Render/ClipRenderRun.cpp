#include "Render/ClipRenderRun.h"

#include "Analysis/AnalysisPipeline.h"
#include "Media/ClipWriter.h"
#include "Media/FrameGrabber.h"
#include "Media/MediaError.h"
#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"
#include "Overlay/LogoImage.h"
#include "Project/ProjectFolder.h"
#include "Render/AudioTrack.h"
#include "Render/Bumper.h"
#include "Render/CensorSpans.h"
#include "Render/CaptionPaginator.h"
#include "Render/ClipFrameLoop.h"
#include "Render/ClipScene.h"
#include "Render/FrameCompositor.h"
#include "Render/RenderInputs.h"

#include <set>

namespace vantrel {

namespace {

// Sound of the clip body in output time: each stretch read once, its kept
// spans taken from it, bleeps laid over the censored words.
AudioTrack bodySound(const std::filesystem::path& source, const CutList& cuts, const RenderInputs& inputs) {
    AudioTrack body;
    for (const CutList::Stretch& stretch : cuts.stretches()) {
        const AudioTrack read = AudioTrack::read(source, stretch.source);
        std::vector<TimeSpan> relative;
        for (const TimeSpan& kept : stretch.kept)
            relative.push_back({kept.start - stretch.source.start, kept.end - stretch.source.start});
        body.append(read.cut(relative));
    }

    const auto mode = inputs.style.cleanup.censorMode == Cleanup::CensorMode::mute ? AudioTrack::Censor::mute
                                                                                   : AudioTrack::Censor::bleep;
    for (const TimeSpan& span : censorSpans(clipWords(inputs.clip, inputs.transcript), inputs.style.cleanup, cuts))
        body.censor(span, mode);
    return body;
}

// The logo is drawn only from a file that reads as an image; a file that is
// there but isn't one is a mistake the user must hear of, not a silent gap.
void checkLogo(const LogoStyle& logo) {
    if (!logo.enabled || !logo.path || logo.path->empty()) return;
    const std::filesystem::path file(*logo.path);
    if (!ProjectFolder::exists(file)) return;
    if (!readImageFile(file))
        throw VantrelError::unsupported("The logo " + file.filename().string() + " is not an image.");
}

} // namespace

RenderResult ClipRenderer::render(const ProjectFolder& project, const std::string& clipID, bool force,
                                  const Progress& progress, std::stop_token stop) const {
    const auto report = [&](double fraction, const std::string& phase) {
        if (progress) progress(fraction, phase);
    };
    if (!ProjectFolder::isSafeClipID(clipID))
        throw VantrelError::unsupported("The clip id \"" + clipID + "\" can't be used as a file name.");

    // Inputs and fingerprint; nothing is touched when they can't be read.
    const RenderInputs inputs = RenderInputs::load(project, clipID);
    const std::string fingerprint = inputs.fingerprint();

    // An unchanged clip whose file is there is answered from the manifest.
    if (!force) {
        if (auto stored = currentRender(project, clipID, fingerprint)) {
            setClipStatus(project, clipID, ClipStatus::rendered);
            return *stored;
        }
    }

    // From here on a failure leaves the clip marked failed.
    setClipStatus(project, clipID, ClipStatus::rendering);
    const auto markFailed = [&] {
        try {
            setClipStatus(project, clipID, ClipStatus::failed);
        } catch (const std::exception&) {
            // The failure being reported matters more than this one.
        }
    };

    RenderResult result;
    try {
        const std::filesystem::path source = project.sourceFile(inputs.info);
        if (!ProjectFolder::exists(source)) throw VantrelError::missingFile(source);
        const MediaRoots& roots = mediaRoots;
        const auto resolve = [&](const std::optional<std::string>& path) -> std::optional<std::string> {
            if (!path || path->empty()) return std::nullopt;
            const auto resolved = resolveMediaPath(*path, project.url(), roots);
            if (!resolved) return std::nullopt;
            return resolved->string();
        };

        // Style paths are agent-written: resolved inside the allowed folders only.
        Style style = inputs.style;
        style.logo.path = resolve(style.logo.path);
        checkLogo(style.logo);

        // The analysis of the clip's span.
        report(0, "Tracking faces");
        const VisualAnalysis analysis = AnalysisPipeline().ensure(
            project.url(), inputs.clip.span(),
            [&](double fraction, const std::string&) { report(fraction * 0.25, "Tracking faces"); }, stop);
        if (stop.stop_requested()) throw OperationCancelled();

        // Scene, compositor, frame size and rate.
        int sourceWidth = inputs.info.source.width;
        int sourceHeight = inputs.info.source.height;
        if (sourceWidth <= 0 || sourceHeight <= 0) {
            // An episode record without the picture size: the file knows it.
            const MediaInfo probed = MediaProbe::probe(source);
            sourceWidth = probed.width;
            sourceHeight = probed.height;
        }
        const ClipScene scene(inputs.clip, style, inputs.transcript, &analysis, sourceWidth, sourceHeight, scale);
        const RenderSize size{scene.outputWidth(), scene.outputHeight()};
        const FrameCompositor compositor(size.width, size.height, sourceWidth, sourceHeight);
        const FrameDuration fd = FrameDuration::forRate(inputs.info.source.fps);
        const CutList& cuts = scene.cuts();

        // Bumpers, only from the allowed folders.
        std::vector<std::filesystem::path> allowed{project.url()};
        allowed.insert(allowed.end(), roots.begin(), roots.end());
        const std::optional<Bumper> intro = Bumper::load(resolve(style.introOutro.intro), allowed);
        const std::optional<Bumper> outro = Bumper::load(resolve(style.introOutro.outro), allowed);

        // The sound: each part fitted to its whole frames so every
        // part's picture and sound start together.
        const int64_t introFrames = intro ? intro->frameCount(fd) : 0;
        const int64_t clipFrames = fd.framesIn(cuts.duration());
        const int64_t outroFrames = outro ? outro->frameCount(fd) : 0;
        const AudioTrack introSound = intro ? intro->sound() : AudioTrack{};
        const AudioTrack body = bodySound(source, cuts, inputs);
        const AudioTrack outroSound = outro ? outro->sound() : AudioTrack{};
        AudioTrack sound = AudioTrack::joined(
            {{&introSound, introFrames}, {&body, clipFrames}, {&outroSound, outroFrames}}, fd);
        if (stop.stop_requested()) throw OperationCancelled();

        // The frames, in one writer: intro, clip, outro.
        ClipWriterSettings settings;
        settings.width = size.width;
        settings.height = size.height;
        settings.frameDuration = fd;
        settings.videoBitrate = videoBitrate;
        settings.audioBitrate = audioBitrate;
        settings.preset = preset;
        ClipWriter writer(project.rendersDir(), clipID, settings, std::move(sound.samples),
                          intro ? intro->duration : 0, cuts.duration(), outro ? outro->duration : 0, progress, stop);
        const auto writeBumper = [&](const Bumper& bumper) {
            const LayoutSegment segment = bumper.segment(size.width, size.height);
            ComposedFrame out;
            bumper.writeFrames(writer, fd, [&](const DecodedFrame& picture) {
                compositor.compose(picture, &segment, 0, {}, out, FrameSize{bumper.width, bumper.height});
                return compositor.image(out);
            });
        };
        // A part with fewer pictures than its length gives up the rest of its
        // sound, so the next part stays in sync.
        if (intro) writeBumper(*intro);
        writer.endPart(introFrames);
        const int64_t introWritten = writer.framesWritten();

        ClipFrameLoop::Input loop;
        loop.source = source;
        loop.cuts = cuts;
        loop.clipSpan = inputs.clip.span();
        loop.frameDuration = fd;
        for (const ClipScene::BRollEntry& entry : scene.broll())
            loop.broll.push_back({entry.item.id, entry.item.url(project.url(), roots), entry.item.offset,
                                  std::max(0.0, entry.span.end - entry.span.start)});
        loop.brollAt = [&scene](double t) -> std::optional<std::pair<std::string, double>> {
            if (auto showing = scene.brollShowing(t)) return std::pair{showing->item.id, showing->footageTime};
            return std::nullopt;
        };
        // The scene guards its overlay caches itself, so the workers share it.
        const ClipFrameLoop::ComposerFactory composers = [&] {
            return [&](const ClipFrameLoop::Frame& frame, ComposedFrame& out) {
                scene.frame(frame.source, frame.outputTime, compositor, true, frame.broll ? &*frame.broll : nullptr,
                            out);
            };
        };
        const ClipFrameLoop::Result frames = ClipFrameLoop::run(
            loop, composers, [&writer](const AVFrame& yuv) { writer.appendFrame(yuv); }, workers, stop);
        writer.endPart(introWritten + clipFrames);

        if (outro) writeBumper(*outro);

        // Captions follow the intro's whole frames, where the clip's sound starts.
        std::vector<CaptionPage> pages = scene.pages();
        const double shift = fd.seconds() * static_cast<double>(introWritten);
        for (CaptionPage& page : pages) {
            page.start += shift;
            page.end += shift;
        }
        std::vector<ClipWriter::SideFile> sideFiles{{project.srtFile(clipID), CaptionPaginator::srt(pages)}};
        const std::filesystem::path posterFile = project.thumbnailFile(clipID);
        if (!frames.poster.empty())
            sideFiles.push_back({posterFile, FrameGrabber::jpegBytes(frames.poster, 0.85, posterFile.filename().string())});
        const WrittenVideo written = writer.finish(sideFiles);
        result = RenderResult::of(clipID, written, fingerprint, scene.plan());

        // The manifest entry.
        RenderManifest::record(result, project);
    } catch (...) {
        markFailed();
        throw;
    }

    // Rendered.
    try {
        setClipStatus(project, clipID, ClipStatus::rendered);
    } catch (...) {
        markFailed();
        throw;
    }
    return result;
}

} // namespace vantrel
