/*
 * Builds fake link-importer progress and forced episode states for the screenshot run.
 * applyLinkSample starts from the sample video with choice 0, overrides the phase and its numbers
 * for the requested word, then hands the result to showSample. "done" goes through setFinished
 * instead, and an unknown word only clears the link; neither reaches showSample. applyEpisodeState
 * forwards VANTREL_STATE to the controller.
 */
#include "Harness/SnapshotSamples.h"

#include "LinkImport/LinkImporter.h"
#include "Pipeline/EpisodeController.h"

namespace vantrel::SnapshotSamples {

namespace {
// This one ID feeds both sampleLink and the failure detail text, so both name the same video.
constexpr const char* sampleVideoID = "q8Zr2LmX0aB";
}

LinkVideo sampleVideo() {
    LinkVideo video;
    video.title = "From $17K to $120K a month with 3 niche apps";
    video.duration = 671;
    video.site = "YouTube";
    video.channel = "Tallowmere";
    // Entry 0 is the size every sample marks as chosen.
    video.choices = {
        LinkChoice{"4K", 2160, "401", "140", 712'450'000, 10'264'232, "AV1"},
        LinkChoice{"1080p", 1080, "299", "140", 257'620'000, 10'264'232, "H.264"},
        LinkChoice{"720p", 720, "136", "140", 95'000'000, 10'264'232, "H.264"},
    };
    return video;
}

QString sampleLink() { return QStringLiteral("https://www.youtube.com/watch?v=") + QLatin1String(sampleVideoID); }

void applyLinkSample(const QString& value, LinkImporter& links) {
    using Phase = LinkImporter::Phase;
    const LinkVideo video = sampleVideo();
    // The link is set before branching so that every shown phase carries it. The fall-through
    // branch clears it again.
    links.setLink(sampleLink());

    LinkImporter::Sample sample;
    sample.video = video;
    sample.choice = 0;
    if (value == QLatin1String("tools")) {
        // The tools and lookup phases drop the video, so no looked-up details appear yet; this one
        // shows 31,000,000 of 76,800,000 bytes.
        sample.phase = Phase::gettingTools;
        sample.video.reset();
        sample.done = 31'000'000;
        sample.total = 76'800'000;
    } else if (value == QLatin1String("lookup")) {
        sample.phase = Phase::lookingUp;
        sample.video.reset();
    } else if (value == QLatin1String("ready")) {
        sample.phase = Phase::ready;
    } else if (value == QLatin1String("space")) {
        sample.phase = Phase::ready;
        sample.notice = QStringLiteral("This size needs about 1.5 GB free while it downloads, and your computer has 900 MB. "
                                       "Free up some space, or pick a smaller size.");
    } else if (value == QLatin1String("downloading")) {
        sample.phase = Phase::downloading;
        sample.done = 212'000'000;
        // This total, 722,714,232, is the sum of the two sizes on the first choice (712,450,000 +
        // 10,264,232).
        sample.total = 722'714'232;
        sample.speed = 3'400'000;
    } else if (value == QLatin1String("merging")) {
        sample.phase = Phase::merging;
    } else if (value == QLatin1String("failed")) {
        sample.phase = Phase::failed;
        sample.failureMessage = QStringLiteral("This video needs you to be signed in, so it can't be fetched from a "
                                               "link. Download it from the site, then drop the file here.");
        sample.failureDetail = QStringLiteral("[youtube] ") + QLatin1String(sampleVideoID) +
                               QStringLiteral(": Private video. Sign in if you've been granted access to this video");
    } else if (value == QLatin1String("done")) {
        // Returns before showSample, so the finished state is the only change apart from the link.
        links.setFinished(LinkImporter::Finished{QString::fromStdString(video.title), QStringLiteral("/tmp/none")});
        return;
    } else {
        links.setLink(QString());
        return;
    }
    links.showSample(sample);
}

void applyEpisodeState(const QMap<QString, QString>& environment, EpisodeController& controller,
                       const QDateTime& now) {
    const auto state = environment.constFind(QStringLiteral("VANTREL_STATE"));
    // Only presence matters: any word, even an empty one, becomes the forced state.
    if (state == environment.constEnd()) return;
    controller.setForcedState(*state);
    // Words other than "paused" leave the pause end untouched.
    if (*state == QLatin1String("paused")) controller.setPausedUntil(std::optional<QDateTime>(now.addSecs(2280)));
}

} // namespace vantrel::SnapshotSamples
