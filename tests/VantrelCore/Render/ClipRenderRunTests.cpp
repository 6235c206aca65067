/*
 * Renders clips end to end with ClipRenderer over small fixture videos whose frames carry their
 * own frame number. It then reads the output back to check which source frame each output frame
 * shows, along with stream facts, captions, logo, B-roll, bleeps and bumpers. Episode builds the
 * project folder the renderer reads: a source copy, project info, a three-word transcript, a style
 * with overlays off, one clip, and an analysis covering the whole source so no face tracking runs.
 * Other tests check the manifest short-cut for unchanged clips, and that failures or a stop mark
 * the clip failed without touching the earlier render.
 */
#include "Render/ClipRenderRun.h"

#include "Analysis/VisualAnalysis.h"
#include "Media/DecodedFrame.h"
#include "Media/MediaError.h"
#include "Media/SequentialFrames.h"
#include "Media/VantrelError.h"
#include "Model/ClipPlan.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "Render/AudioTrack.h"
#include "Render/RenderInputs.h"

#include "../Media/FrameIndex.h"
#include "../RenderIO/RenderProbe.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <mutex>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// One progress call: the fraction done and the phase name the renderer passed.
struct Report {
    double fraction;
    std::string phase;
};

// Every report of a run, in order.
struct Reports {
    std::mutex mutex;
    std::vector<Report> all;
    // The lock keeps pushes from overlapping should the renderer report from more than one thread.
    // The lambda captures this, so Reports must outlive the render.
    ClipRenderer::Progress callback() {
        return [this](double fraction, const std::string& phase) {
            std::lock_guard lock(mutex);
            all.push_back({fraction, phase});
        };
    }
};

// Each word is given to speaker S1, the one the episode's transcript declares.
Transcript::Word word(std::string text, double start, double end) { return {std::move(text), start, end, "S1", 0.9, false}; }

// An episode over the frame-index source (320 x 180, 30 fps, 4 s, silent),
// whose frames say which source frame they show. Its analysis is already
// there, so the renders here do not track faces.
class Episode {
public:
    explicit Episode(const std::string& media = "frame-index.mp4", double fps = 30, int width = 320, int height = 180,
                     double duration = 4) {
        // source.mp4 is the name info.source.file points at below.
        fs::copy_file(test::media(media), folder.url() / "source.mp4");
        ProjectInfo info;
        info.id = "EPISODE";
        info.title = "Episode";
        info.source.file = "source.mp4";
        info.source.duration = duration;
        info.source.width = width;
        info.source.height = height;
        info.source.fps = fps;
        folder.save(info);

        Transcript transcript;
        transcript.duration = duration;
        transcript.words = {word("Hello", 0.6, 0.9), word("damn", 1.0, 1.3), word("world.", 1.6, 1.9)};
        transcript.speakers = {{"S1", "Ana", 1}};
        folder.save(transcript);

        // Nothing over the picture, so every frame's bands read back whole.
        style.captions.enabled = false;
        style.hook.enabled = false;
        folder.save(style);
        setClip(Clip{"c1", 0.5, 2.0});

        VisualAnalysis analysis;
        analysis.width = width;
        analysis.height = height;
        analysis.analysed = {{0, duration}};
        VantrelJSON::write(analysis, folder.analysisFile());
    }

    void setClip(const Clip& clip) const { folder.save(ClipPlan{1, "bold", {clip}}); }
    void saveStyle() const { folder.save(style); }
    Clip clip(const std::string& id = "c1") const { return *folder.loadClips().clip(id); }

    // scale is read on each call, so a test can change it between renders. A null reports pointer
    // passes an empty Progress.
    RenderResult render(const std::string& id = "c1", bool force = false, Reports* reports = nullptr,
                        std::stop_token stop = {}) const {
        ClipRenderer renderer;
        renderer.preset = "ultrafast";
        renderer.workers = 2;
        renderer.scale = scale;
        return renderer.render(folder, id, force, reports ? reports->callback() : ClipRenderer::Progress{}, stop);
    }

    fs::path renders(const std::string& name) const { return folder.rendersDir() / name; }

    // Declared before folder so the temporary folder exists when folder is built from its path.
    test::TemporaryFolder temporary;
    ProjectFolder folder{temporary.path()};
    Style style;
    double scale = 0.25; // 270 x 480 for a vertical clip: the full size is checked where it matters
};

// The source frame shown by output frame k.
int shownFrame(const fs::path& file, int k, double fps = 30) {
    // Returns -1 when no frame is decoded at k/fps.
    SequentialFrames frames(file, 0, 100);
    const DecodedFrame* frame = frames.frame(k / fps, 0.5 / fps);
    return frame ? test::frameIndexOf(frame->image(DecodedFrame::Format::gray)) : -1;
}

// SRT text with every cue time moved later by whole seconds (cues under a minute).
std::string shiftedSrt(std::string srt, int seconds) {
    // Each match moves past "00:00:" and its two digits, eight characters in all; "00:00:01,500"
    // shifted by 2 becomes "00:00:03,500".
    for (size_t at = 0; (at = srt.find("00:00:", at)) != std::string::npos; at += 8) {
        const int moved = std::stoi(srt.substr(at + 6, 2)) + seconds;
        srt.replace(at + 6, 2, (moved < 10 ? "0" : "") + std::to_string(moved));
    }
    return srt;
}

double rms(const AudioTrack& sound) {
    double sum = 0;
    for (float s : sound.samples) sum += double(s) * s;
    // An empty track gives 0 instead of dividing by zero.
    return sound.samples.empty() ? 0 : std::sqrt(sum / double(sound.samples.size()));
}

TEST(ClipRenderRun, RendersTheClipThenAnswersFromTheManifestUntilSomethingChanges) {
    Episode episode;
    episode.setClip(Clip{"c1", 0.5, 1.5});
    // Full scale here, so the size and the poster are checked at 1080 x 1920; scale is set back
    // afterwards for the renders below.
    episode.scale = 1;
    Reports reports;
    const RenderResult result = episode.render("c1", false, &reports);
    episode.scale = 0.25;

    // Progress: the covered analysis reports twice, then the writer's frames, then the end.
    ASSERT_GE(reports.all.size(), 4u);
    EXPECT_EQ(reports.all[0].phase, "Tracking faces");
    EXPECT_EQ(reports.all[0].fraction, 0);
    EXPECT_EQ(reports.all[1].phase, "Tracking faces");
    EXPECT_DOUBLE_EQ(reports.all[1].fraction, 0.25);
    EXPECT_EQ(reports.all[2].phase, "Rendering");
    // Between the first Rendering report and the final Rendered one, fractions rise strictly and
    // stay at or below 0.98.
    for (size_t i = 3; i + 1 < reports.all.size(); ++i) {
        EXPECT_EQ(reports.all[i].phase, "Rendering");
        EXPECT_GT(reports.all[i].fraction, reports.all[i - 1].fraction);
        EXPECT_LE(reports.all[i].fraction, 0.98);
    }
    EXPECT_EQ(reports.all.back().phase, "Rendered");
    EXPECT_EQ(reports.all.back().fraction, 1.0);

    // The result, the files and the manifest entry.
    EXPECT_EQ(result.clipId, "c1");
    EXPECT_EQ(result.file, "c1.mp4");
    EXPECT_EQ(result.srt, "c1.srt");
    EXPECT_EQ(result.thumbnail, "c1.jpg");
    EXPECT_DOUBLE_EQ(result.duration, 1.0);
    EXPECT_EQ(result.bytes, static_cast<int64_t>(fs::file_size(episode.renders("c1.mp4"))));
    EXPECT_EQ(result.fingerprint, RenderInputs::load(episode.folder, "c1").fingerprint());
    EXPECT_EQ(result.layouts, std::vector<std::string>{"fill"});
    EXPECT_EQ(RenderManifest::read(episode.folder).clips.at("c1"), result);
    EXPECT_EQ(episode.clip().status, ClipStatus::rendered);
    // The work file used while rendering is gone after a success.
    EXPECT_FALSE(fs::exists(episode.renders(".c1.partial.mp4")));

    const auto video = test::streamFacts(episode.renders("c1.mp4"), "v:0");
    EXPECT_EQ(video.at("width"), "1080");
    EXPECT_EQ(video.at("height"), "1920");
    EXPECT_EQ(video.at("r_frame_rate"), "30/1");
    // 1.0 s at 30 fps is 30 frames.
    EXPECT_EQ(video.at("nb_frames"), "30");
    EXPECT_EQ(test::streamFacts(episode.renders("c1.mp4"), "a:0").at("sample_rate"), "48000");
    // The clip starts at 0.5 s, source frame 15, so output frame k shows source frame 15 + k.
    for (int k : {0, 14, 29}) EXPECT_EQ(shownFrame(episode.renders("c1.mp4"), k), 15 + k) << "output frame " << k;

    // The poster is the frame at 0.5 s (half the clip), at full size.
    const cv::Mat poster = cv::imread(episode.renders("c1.jpg").string(), cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(poster.empty());
    EXPECT_EQ(poster.cols, 1080);
    EXPECT_EQ(poster.rows, 1920);
    // Half of the 1 s clip is output frame 15, which shows source frame 30.
    EXPECT_EQ(test::frameIndexOf(poster), 15 + 15);
    EXPECT_TRUE(fs::exists(episode.renders("c1.srt")));

    // Unchanged: answered from the manifest at once, without opening the
    // source (here even without one), the status set back to rendered.
    const auto written = fs::last_write_time(episode.renders("c1.mp4"));
    // Moving the source away shows the manifest answer never opens it. Setting the status to
    // planned shows that the answer still writes rendered back.
    fs::rename(episode.folder.url() / "source.mp4", episode.folder.url() / "away.mp4");
    Clip planned = episode.clip();
    planned.status = ClipStatus::planned;
    episode.setClip(planned);
    Reports quiet;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(episode.render("c1", false, &quiet), result);
    // A real render takes seconds; the bound is loose so a busy machine stays green.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_TRUE(quiet.all.empty());
    EXPECT_EQ(fs::last_write_time(episode.renders("c1.mp4")), written);
    EXPECT_EQ(episode.clip().status, ClipStatus::rendered);
    fs::rename(episode.folder.url() / "away.mp4", episode.folder.url() / "source.mp4");

    // Forced, or with the file gone, or with a changed clip: rendered anew.
    Reports forced;
    // A forced render gets a fresh renderedAt and a Rendered report even though nothing changed.
    EXPECT_NE(episode.render("c1", true, &forced).renderedAt, Date{});
    EXPECT_EQ(forced.all.back().phase, "Rendered");
    fs::remove(episode.renders("c1.mp4"));
    Reports again;
    episode.render("c1", false, &again);
    EXPECT_FALSE(again.all.empty());
    EXPECT_TRUE(fs::exists(episode.renders("c1.mp4")));
    Clip longer = episode.clip();
    longer.end = 1.7;
    episode.setClip(longer);
    // A changed end leaves the manifest entry out of date, so the clip renders again with a
    // duration of 1.2 s.
    EXPECT_DOUBLE_EQ(episode.render().duration, 1.2);
}

TEST(ClipRenderRun, CutsJumpInTheSourceAndBumpersFrameTheClip) {
    Episode episode;
    fs::copy_file(test::media("bumper-landscape.mp4"), episode.folder.url() / "intro.mp4");
    fs::create_directories(episode.folder.url() / "brand");
    fs::copy_file(test::media("bumper-portrait.mp4"), episode.folder.url() / "brand" / "outro.mp4");
    Clip clip{"c1", 0.5, 2.0};
    clip.removed = {{1.35, 1.51}};
    episode.setClip(clip);
    const RenderResult plain = episode.render();
    const std::string plainSrt = test::readFile(episode.renders("c1.srt"));
    // 0.5..1.35 and 1.51..2.0 kept: 1.34 s, 40 frames, the last part of a frame dropped.
    EXPECT_EQ(test::streamFacts(episode.renders("c1.mp4"), "v:0").at("nb_frames"), "40");
    // Output frame 24 is 0.8 s in, still in the first span: source 1.3 s, frame 39. Frame 26 is
    // 0.867 s in, 0.017 s past the 0.85 s first span: source 1.527 s, frame 46.
    EXPECT_EQ(shownFrame(episode.renders("c1.mp4"), 24), 39);
    EXPECT_EQ(shownFrame(episode.renders("c1.mp4"), 26), 46);
    // "Hello" starts at source 0.6 s, 0.1 s after the clip's start.
    ASSERT_NE(plainSrt.find("00:00:00,100 --> "), std::string::npos) << plainSrt;

    // A 2 s intro (60 frames) before, a 1 s outro (30 frames) after; the
    // captions move with the clip's first frame.
    episode.style.introOutro.intro = (episode.folder.url() / "intro.mp4").string();
    episode.style.introOutro.outro = "brand/outro.mp4";
    episode.saveStyle();
    const RenderResult framed = episode.render();
    EXPECT_DOUBLE_EQ(framed.duration, plain.duration + 3.0);
    EXPECT_EQ(test::streamFacts(episode.renders("c1.mp4"), "v:0").at("nb_frames"), "130");
    // Output frame 60 is the first after the intro and shows the clip's first source frame, 15.
    EXPECT_EQ(shownFrame(episode.renders("c1.mp4"), 60), 15);
    EXPECT_EQ(test::readFile(episode.renders("c1.srt")), shiftedSrt(plainSrt, 2));

    // Bumpers outside the episode and Brand folders, or gone, count as none.
    const std::vector<std::string> ignored{test::media("bumper-landscape.mp4").string(), "../intro.mp4",
                                           (episode.folder.url() / "deleted.mp4").string()};
    // The ignored list holds an absolute path outside the episode, a relative path climbing out of
    // it, and a file that does not exist.
    for (const std::string& path : ignored) {
        episode.style.introOutro = {path, std::nullopt};
        episode.saveStyle();
        EXPECT_DOUBLE_EQ(episode.render().duration, plain.duration) << path;
        EXPECT_EQ(test::readFile(episode.renders("c1.srt")), plainSrt) << path;
    }
}

// Output frame k as grey levels.
cv::Mat grayFrame(const fs::path& file, int k) {
    SequentialFrames frames(file, 0, 100);
    const DecodedFrame* frame = frames.frame(k / 30.0, 0.5 / 30.0);
    return frame ? frame->image(DecodedFrame::Format::gray) : cv::Mat();
}

TEST(ClipRenderRun, CaptionsAreBurnedWhereTheStylePutsThem) {
    // A black source: whatever is bright in the output is drawn over it.
    const std::pair<CaptionStyle::Position, double> positions[] = {
        {CaptionStyle::Position::lower, 0.80}, {CaptionStyle::Position::middle, 0.64}, {CaptionStyle::Position::upper, 0.24}};
    // Centres are fractions of the frame height; at 480 rows, lower is row 384, middle 307 and
    // upper 115 after truncation.
    for (const auto& [position, centre] : positions) {
        Episode episode("flash-click.mp4");
        episode.style.captions.enabled = true;
        episode.style.captions.font = "DejaVu Sans Bold";
        episode.style.captions.textColor = "#FFFFFF";
        episode.style.captions.position = position;
        episode.saveStyle();
        episode.setClip(Clip{"c1", 0.5, 1.0});
        episode.render();

        // Output frame 10 (source 0.83 s) shows the page of "Hello".
        const cv::Mat frame = grayFrame(episode.renders("c1.mp4"), 10);
        // 480 rows is the quarter-scale height of a vertical 1920-row frame.
        ASSERT_EQ(frame.rows, 480);
        const int middle = static_cast<int>(centre * 480);
        double brightest = 0;
        // Something bright within 22 rows of the centre, and nothing above 60 once 65 rows either
        // side are blacked out, places the caption at that height and only there.
        cv::minMaxLoc(frame.rowRange(middle - 22, middle + 22), nullptr, &brightest);
        EXPECT_GT(brightest, 200) << centre;
        cv::Mat elsewhere = frame.clone();
        elsewhere.rowRange(middle - 65, middle + 65).setTo(0);
        double stray = 0;
        cv::minMaxLoc(elsewhere, nullptr, &stray);
        EXPECT_LT(stray, 60) << centre;
    }
}

TEST(ClipRenderRun, TheLogoComesOnlyFromTheEpisodeAndBrandFolders) {
    test::TemporaryFolder elsewhere;
    const cv::Mat white(100, 200, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    const std::tuple<std::string, bool> cases[] = {{"inside", true}, {"brand", true}, {"elsewhere", false}};
    for (const auto& [where, drawn] : cases) {
        Episode episode("flash-click.mp4");
        const fs::path brand = episode.folder.url() / "Brand";
        fs::create_directories(brand);
        const fs::path logo = where == "inside"  ? episode.folder.url() / "logo.png"
                              : where == "brand" ? brand / "logo.png"
                                                 : elsewhere / "logo.png";
        // The same white picture goes in each place, so only the folder decides whether it is
        // drawn.
        cv::imwrite(logo.string(), white);
        episode.style.logo = {true, logo.string(), LogoStyle::Position::topRight, 0.2, 1};
        episode.saveStyle();
        episode.setClip(Clip{"c1", 0.2, 0.5});
        ClipRenderer renderer;
        renderer.preset = "ultrafast";
        renderer.scale = 0.25;
        // Brand is allowed through mediaRoots, the episode folder is allowed without being listed,
        // and elsewhere is neither.
        renderer.mediaRoots = {brand};
        renderer.render(episode.folder, "c1", false, {});

        // 270 x 480: the logo is 54 px wide, 12 px from the right edge, 27 px from the top.
        const cv::Mat frame = grayFrame(episode.renders("c1.mp4"), 3);
        double corner = 0;
        // The probe window spans x 205..254 and y 28..49, inside the logo's place in the top-right
        // corner.
        cv::minMaxLoc(frame(cv::Rect(205, 28, 50, 22)), nullptr, &corner);
        EXPECT_EQ(corner > 200, drawn) << where << ": " << corner;
    }
}

// The frame number the long-index fixture codes in sixteen bands.
int longIndexOf(const cv::Mat& gray) {
    // Averages the picture down to 16 one-pixel rows; each row at 128 or above sets its bit, with
    // row 0 as the lowest bit.
    cv::Mat bands;
    cv::resize(gray, bands, cv::Size(1, 16), 0, 0, cv::INTER_AREA);
    int index = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (bands.at<uchar>(bit, 0) >= 128) index |= 1 << bit;
    return index;
}

TEST(ClipRenderRun, BRollShowsOverItsSpanOnlyFromTheAllowedFolders) {
    Episode episode;
    fs::create_directories(episode.folder.url() / "broll");
    fs::copy_file(test::media("long-index.mp4"), episode.folder.url() / "broll" / "index.mp4");
    // -1 means the B-roll footage must show; otherwise the value is the source frame expected at
    // output frame 8, that is 15 + 8.
    const std::vector<std::pair<std::string, int>> cases{
        {"broll/index.mp4", -1},                              // shown: footage frame 120
        {test::media("long-index.mp4").string(), 15 + 8},     // outside: the source shows
    };
    for (const auto& [file, sourceShown] : cases) {
        Clip clip{"c1", 0.5, 1.5};
        BRoll insert;
        insert.id = "b1";
        insert.start = 0.7;
        insert.end = 0.9;
        insert.file = file;
        insert.offset = 12.0;
        clip.broll = {insert};
        episode.setClip(clip);
        episode.render();
        // Output frame 8 (0.27 s) lies in the insert (output 0.2..0.4); frame 15 after it.
        const cv::Mat inside = grayFrame(episode.renders("c1.mp4"), 8);
        if (sourceShown < 0) {
            EXPECT_EQ(longIndexOf(inside), 120) << file;
        } else {
            EXPECT_EQ(test::frameIndexOf(inside), sourceShown) << file;
        }
        // Output frame 15 is 0.5 s in, after the insert, so it shows source 1.0 s, frame 30,
        // whichever file was used.
        EXPECT_EQ(test::frameIndexOf(grayFrame(episode.renders("c1.mp4"), 15)), 30) << file;
    }
}

TEST(ClipRenderRun, CensoredWordsAreBleepedWhereTheyAreHeard) {
    Episode episode;
    // The leading blank, the capital and "!" still match the transcript word "damn".
    episode.style.cleanup.censorWords = {" Damn!"};
    episode.saveStyle();
    episode.render();
    // The silent source: only the bleep over "damn" (source 1.0..1.3, output 0.5..0.8) sounds.
    const fs::path output = episode.renders("c1.mp4");
    // The 0.55..0.75 window lies inside the bleep's 0.5..0.8 output span, leaving room at both
    // edges.
    EXPECT_GT(rms(AudioTrack::read(output, {0.55, 0.75})), 0.05);
    EXPECT_LT(rms(AudioTrack::read(output, {0.0, 0.4})), 0.005);
    EXPECT_LT(rms(AudioTrack::read(output, {0.9, 1.4})), 0.005);
}

TEST(ClipRenderRun, RendersAtTheSourcesFrameRateInTheClipsShape) {
    // The full size of a vertical clip is checked above; the shapes here at a quarter of it.
    const std::tuple<std::string, double, Aspect, std::string, std::string, std::string> cases[] = {
        {"video-2997.mp4", 29.97, Aspect::square, "270", "270", "30000/1001"},
        {"video-25.mp4", 25, Aspect::portrait, "270", "338", "25/1"},
        {"video-60.mp4", 60, Aspect::landscape, "480", "270", "60/1"},
    };
    // Width, height and rate are expected at scale 0.25; the rate follows the source, so 29.97
    // comes out as 30000/1001.
    for (const auto& [media, fps, aspect, width, height, rate] : cases) {
        Episode episode(media, fps, 640, 360, 3);
        Clip clip{"c1", 1.0, 1.4};
        clip.aspect = aspect;
        episode.setClip(clip);
        episode.render();
        const auto video = test::streamFacts(episode.renders("c1.mp4"), "v:0");
        EXPECT_EQ(video.at("width"), width) << media;
        EXPECT_EQ(video.at("height"), height) << media;
        EXPECT_EQ(video.at("r_frame_rate"), rate) << media;
        // Allows one frame period either side of the 0.4 s clip length.
        EXPECT_NEAR(std::stod(video.at("duration")), 0.4, 1.0 / fps + 1e-6) << media;
    }
}

TEST(ClipRenderRun, AFailureMarksTheClipFailedAndKeepsTheEarlierRender) {
    Episode base;
    base.render();
    // Renders, captions, poster and manifest are read as bytes, so any rewrite by a failing render
    // shows.
    const auto bytesOf = [](const Episode& e) {
        return std::vector<std::string>{test::readFile(e.renders("c1.mp4")), test::readFile(e.renders("c1.srt")),
                                        test::readFile(e.renders("c1.jpg")), test::readFile(e.renders("manifest.json"))};
    };
    const auto before = bytesOf(base);

    struct Case {
        std::string name;
        std::function<void(Episode&)> breakIt;
        std::string message;
    };
    // An empty expected message accepts any non-empty error text.
    const std::vector<Case> cases{
        {"missing source", [](Episode& e) { fs::remove(e.folder.url() / "source.mp4"); }, "source.mp4 is missing."},
        {"corrupt source",
         [](Episode& e) { fs::copy_file(test::media("not-media.mp4"), e.folder.url() / "source.mp4", fs::copy_options::overwrite_existing); },
         ""},
        {"logo not an image",
         [](Episode& e) {
             test::writeFile(e.folder.url() / "logo.png", "not a picture");
             e.style.logo.enabled = true;
             e.style.logo.path = (e.folder.url() / "logo.png").string();
             e.style.logo.scale = 0.2;
             e.style.logo.opacity = 1;
             e.saveStyle();
         },
         "The logo logo.png is not an image."},
    };
    for (const Case& c : cases) {
        Episode episode;
        // Each case starts from a copy of the good renders, so the comparison shows they survive a
        // failed forced render.
        fs::copy(base.folder.rendersDir(), episode.folder.rendersDir(), fs::copy_options::recursive);
        c.breakIt(episode);
        std::string message;
        try {
            // Forced, so the manifest answer cannot skip past the broken inputs.
            episode.render("c1", true);
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_FALSE(message.empty()) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(message, c.message) << c.name;
        }
        EXPECT_EQ(episode.clip().status, ClipStatus::failed) << c.name;
        EXPECT_EQ(bytesOf(episode), before) << c.name;
    }

    // A clip that isn't there, or an id that can't name a file: nothing is written.
    const std::string clips = test::readFile(base.folder.clipsFile());
    try {
        base.render("c9");
        ADD_FAILURE() << "c9 rendered";
    } catch (const VantrelError& e) {
        EXPECT_STREQ(e.what(), "There is no clip c9 in clips.json.");
    }
    EXPECT_THROW(base.render("../c1"), VantrelError);
    EXPECT_EQ(test::readFile(base.folder.clipsFile()), clips);
    EXPECT_EQ(bytesOf(base), before);
}

TEST(ClipRenderRun, AStoppedRenderIsMarkedFailedAndLeavesOnlyItsWorkFile) {
    Episode episode;
    std::stop_source stop;
    Reports reports;
    ClipRenderer renderer;
    renderer.preset = "ultrafast";
    renderer.scale = 0.25;
    // The stop is requested at the first Rendering report, so writing has already begun.
    EXPECT_THROW(renderer.render(episode.folder, "c1", false,
                                 [&](double, const std::string& phase) {
                                     if (phase == "Rendering") stop.request_stop();
                                 },
                                 stop.get_token()),
                 OperationCancelled);
    EXPECT_EQ(episode.clip().status, ClipStatus::failed);
    // The work file under its dotted name stays behind; no final file or manifest is written.
    EXPECT_TRUE(fs::exists(episode.renders(".c1.partial.mp4")));
    EXPECT_FALSE(fs::exists(episode.renders("c1.mp4")));
    EXPECT_FALSE(fs::exists(episode.renders("manifest.json")));
}

} // namespace
} // namespace vantrel
