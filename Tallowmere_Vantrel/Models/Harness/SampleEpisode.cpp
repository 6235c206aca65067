/*
 * Builds a ready-made sample episode through the project's own importer and folder. The episode
 * has a 12-second synthetic video of two speakers, a matching transcript, four planned clips and
 * their copy. write makes the video in a temporary folder, creates the project from it, saves the
 * transcript, plan and copy, marks every step except render as done and removes the awaiting-setup
 * marker. It returns the episode folder's path. The transcript lines, clip spans, pitches and head
 * sizes all follow the same three-second turns.
 */
#include "Harness/SampleEpisode.h"

#include "Media/ClipWriter.h"
#include "Model/ClipPlan.h"
#include "Model/CopyFile.h"
#include "Model/Preset.h"
#include "Model/Transcript.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectImporter.h"
#include "Project/ProjectInfo.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <opencv2/imgproc.hpp>

namespace vantrel::SampleEpisode {

namespace {

// The length shared by the sound buffer, the frame count (12 × 30 = 360 frames) and the
// transcript's duration.
constexpr double seconds = 12;
constexpr int width = 640;
constexpr int height = 360;

// Two people taking turns every three seconds, each with a voice of their own pitch.
bool firstSpeaks(double t) { return static_cast<int>(t / 3) % 2 == 0; }

std::filesystem::path makeVideo(const std::filesystem::path& folder) {
    ClipWriterSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frameDuration = {1, 30};
    settings.preset = "ultrafast";
    constexpr int rate = 48'000;
    // Interleaved stereo: 12 × 48000 = 576000 samples per channel, so 1152000 floats.
    std::vector<float> sound(static_cast<std::size_t>(seconds * rate) * 2);
    for (std::size_t i = 0; i < sound.size() / 2; ++i) {
        const double t = double(i) / rate;
        // The first speaker has the even three-second turns. At t = 4.5 s, 4.5 / 3 truncates to 1,
        // which is odd, so the 260 pitch is used.
        const double pitch = firstSpeaks(t) ? 180 : 260;
        // A 4 Hz envelope running from 0 to 1 mimics syllables, and peaks are capped at 0.25.
        const double syllables = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 4 * t);
        const float value = float(0.25 * syllables * std::sin(2 * std::numbers::pi * pitch * t));
        // Both channels get the same sample.
        sound[2 * i] = sound[2 * i + 1] = value;
    }
    ClipWriter writer(folder / "renders", "sample", settings, std::move(sound), 0, seconds, 0);
    const int frames = static_cast<int>(seconds * 30);
    for (int frame = 0; frame < frames; ++frame) {
        const double t = frame / 30.0;
        // Each frame is drawn fresh: background, a 70-pixel band along the bottom, then two
        // figures, each a head circle over a half-ellipse body.
        cv::Mat picture(height, width, CV_8UC4, cv::Scalar(43, 31, 24, 255));
        cv::rectangle(picture, {0, height - 70, width, 70}, cv::Scalar(61, 47, 39, 255), cv::FILLED);
        const bool first = firstSpeaks(t);
        // The speaking figure's head grows from 56 to 62 pixels, and the two heads swap sizes on
        // each turn.
        cv::circle(picture, {200, 150}, first ? 62 : 56, cv::Scalar(61, 106, 255, 255), cv::FILLED);
        cv::ellipse(picture, {200, 300}, {90, 70}, 0, 180, 360, cv::Scalar(61, 106, 255, 255), cv::FILLED);
        cv::circle(picture, {440, 150}, first ? 56 : 62, cv::Scalar(181, 184, 45, 255), cv::FILLED);
        cv::ellipse(picture, {440, 300}, {90, 70}, 0, 180, 360, cv::Scalar(181, 184, 45, 255), cv::FILLED);
        writer.appendFrame(picture);
    }
    return writer.finish().file;
}

Transcript transcript() {
    static const char* const lines[] = {
        "So the first app made almost nothing for a year",
        "What changed when you picked the niche",
        "We stopped guessing and asked ten customers what they paid for",
        "And that is where the pricing page came from",
    };
    Transcript transcript;
    transcript.language = "en";
    transcript.duration = seconds;
    transcript.engine = "sample";
    transcript.speakers = {{"S1", "Maya", 6}, {"S2", "Jonas", 6}};
    double start = 0.2;
    for (int line = 0; line < 4; ++line) {
        const QStringList words = QString::fromUtf8(lines[line]).split(QLatin1Char(' '));
        // Each line is spread over 2.6 s and each word ends at 85% of its step. The first line has
        // 10 words, so the step is 0.26 s and each word lasts 0.221 s.
        const double step = 2.6 / words.size();
        for (const QString& word : words) {
            transcript.words.push_back(
                {word.toStdString(), start, start + step * 0.85, line % 2 == 0 ? "S1" : "S2", 0.95, std::nullopt});
            start += step;
        }
        // Each line restarts at its turn's start plus 0.2 s (3.2, 6.2, 9.2), which keeps the words
        // inside the speaker's turn. S1 speaks the even lines.
        start = 3.0 * (line + 1) + 0.2;
    }
    return transcript;
}

ClipPlan clips() {
    ClipPlan plan;
    plan.preset = "bold";
    struct Row {
        double start, end;
        const char* hook;
        const char* title;
        int score;
    };
    // Three 5.6-second spans each begin 0.2 s into a turn, and one 11.6-second span covers nearly
    // the whole video.
    const Row rows[] = {
        {0.2, 5.8, "The first app made almost nothing for a year", "A year of nothing", 91},
        {3.2, 8.8, "Ask ten customers what they pay for", "Ask before you build", 86},
        {6.2, 11.8, "Where the pricing page came from", "The pricing page", 78},
        {0.2, 11.8, "From guessing to a niche that pays", "Picking the niche", 72},
    };
    for (const Row& row : rows) {
        Clip clip;
        // The id is asked of the plan before each clip is added, so every call sees the clips
        // pushed so far.
        clip.id = plan.nextClipID();
        clip.start = row.start;
        clip.end = row.end;
        clip.hook = row.hook;
        clip.title = row.title;
        clip.hookScore = row.score;
        plan.clips.push_back(clip);
    }
    return plan;
}

CopyFile copy(const ClipPlan& plan) {
    CopyFile copy;
    copy.episode.titles = {"From guessing to a niche that pays", "Ten customers changed our pricing"};
    copy.episode.description = "Maya and Jonas on the year the first app made nothing, and what changed.";
    copy.episode.showNotes = "00:00 A year of nothing\n00:03 Picking the niche\n00:06 The pricing page";
    copy.episode.chapters = {{0, "A year of nothing"}, {3, "Picking the niche"}, {6, "The pricing page"}};
    copy.episode.newsletterSubject = "What ten customers told us";
    copy.episode.newsletter = "This week: how one question to ten customers rebuilt a pricing page.";
    copy.episode.thread = {"The first app made almost nothing for a year.", "Then we asked ten customers."};
    copy.episode.thumbnailTitles = {"Ask first", "Niche pays"};
    // Each clip gets one copy entry with the same id and two posts. The TikTok post has no title.
    for (const Clip& clip : plan.clips) {
        ClipCopy entry;
        entry.id = clip.id;
        entry.posts = {
            PlatformPost{Platform::youtube, clip.title, clip.hook, {"startup", "pricing"}},
            PlatformPost{Platform::tiktok, std::nullopt, clip.hook, {"founder", "apps"}},
        };
        copy.clips.push_back(entry);
    }
    return copy;
}

} // namespace

QString title() { return QStringLiteral("Sample episode"); }

QString write(const QString& episodesRoot) {
    QTemporaryDir work;
    // With no usable temporary folder, write throws and nothing is created.
    if (!work.isValid()) throw std::runtime_error("no room for the sample video");
    // QTemporaryDir deletes this folder, and the video in it, when write returns.
    const std::filesystem::path video = makeVideo(work.path().toStdString());
    const ProjectFolder folder = ProjectImporter::create(video, episodesRoot.toStdString(), title().toStdString(),
                                                         Preset::bold(), "claude", true);
    const ClipPlan plan = clips();
    folder.save(transcript());
    folder.save(plan);
    folder.save(copy(plan));
    // The timestamp is cut down to Date's resolution before it is stored.
    const auto now = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
    // Render is left untouched so those clips still have to be rendered.
    for (const Step step : allSteps)
        if (step != Step::render) folder.updateStep(step, StepState{StepState::Phase::done, 1, std::nullopt, now});
    // Removing the marker means the episode is no longer shown as waiting for set-up.
    std::filesystem::remove(folder.url() / ".awaiting-setup");
    return QString::fromStdString(folder.url().string());
}

} // namespace vantrel::SampleEpisode
