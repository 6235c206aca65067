#pragma once
// In-memory stand-ins for what a clip session talks to: the episode's
// documents (saves that can be made to fail), the preview player, the tick,
// the tracker and the stills.

#include "Editor/ClipSession.h"

#include <deque>
#include <utility>

namespace vantrel::test {

class FakeDocuments final : public EpisodeDocuments {
public:
    ClipPlan planValue;
    Style styleValue;
    std::optional<Transcript> transcriptValue = Transcript{};
    std::optional<ProjectInfo> infoValue;
    std::optional<EditorTool> requested;
    std::optional<std::string> failClipSaves, failStyleSaves, failStaleMarks;
    int clipSaves = 0, styleSaves = 0, staleMarks = 0;
    ClipSession* session = nullptr; // told about reloads
    std::filesystem::path folderPath = "/episodes/one";

    FakeDocuments() {
        ProjectInfo info;
        info.source.file = "source.mp4";
        info.source.width = 1920;
        info.source.height = 1080;
        info.source.duration = 600;
        infoValue = info;
    }

    const ClipPlan& plan() const override { return planValue; }
    const Style& style() const override { return styleValue; }
    const Transcript* transcript() const override { return transcriptValue ? &*transcriptValue : nullptr; }
    const ProjectInfo* info() const override { return infoValue ? &*infoValue : nullptr; }
    std::filesystem::path folder() const override { return folderPath; }
    std::optional<EditorTool> takeRequestedTool() override { return std::exchange(requested, std::nullopt); }

    std::optional<std::string> saveClip(const Clip& clip) override {
        if (failClipSaves) return failClipSaves;
        ++clipSaves;
        planValue.setClip(clip.id, clip);
        reloaded();
        return std::nullopt;
    }
    std::optional<std::string> saveStyle(const Style& style) override {
        if (failStyleSaves) return failStyleSaves;
        ++styleSaves;
        styleValue = style;
        return std::nullopt;
    }
    std::optional<std::string> markRendersStale() override {
        if (failStaleMarks) return failStaleMarks;
        ++staleMarks;
        for (Clip& clip : planValue.clips)
            if (clip.status == ClipStatus::rendered) clip.status = ClipStatus::planned;
        reloaded();
        return std::nullopt;
    }
    int writes() const { return clipSaves + styleSaves + staleMarks; }

private:
    void reloaded() {
        if (session) session->documentsReloaded();
    }
};

class FakePlayer final : public SessionPlayer {
public:
    std::vector<std::pair<Clip, Style>> shown;
    double time = 0;
    std::optional<CutList> cutList;
    std::optional<LayoutPlan> plan;
    int pauses = 0;
    bool ready = true; // a preview plays
    std::vector<double> seeks;
    struct StillRequest {
        double t;
        int maxWidth, maxHeight;
        std::function<void(QImage)> done;
    };
    std::vector<StillRequest> stillRequests;

    void show(const Clip& clip, const Style& episodeStyle) override { shown.emplace_back(clip, episodeStyle); }
    void pause() override { ++pauses; }
    bool hasPreview() const override { return ready; }
    void seek(double seconds) override {
        seeks.push_back(seconds);
        time = seconds;
    }
    double currentTime() const override { return time; }
    void still(double t, int maxWidth, int maxHeight, std::function<void(QImage)> done) override {
        if (ready) stillRequests.push_back({t, maxWidth, maxHeight, std::move(done)});
    }
    // Hands the still of request `index` over, as the preview does once it is drawn.
    void answer(std::size_t index, QImage image) { stillRequests.at(index).done(std::move(image)); }
    const CutList* cuts() const override { return cutList ? &*cutList : nullptr; }
    const LayoutPlan* layoutPlan() const override { return plan ? &*plan : nullptr; }
};

class FakeTicks final : public TickSource {
public:
    std::function<void()> tick;
    std::chrono::milliseconds every{};
    void start(std::chrono::milliseconds period, std::function<void()> callback) override {
        every = period;
        tick = std::move(callback);
    }
    void stop() override { tick = nullptr; }
};

// Runs finish only when the test says so; a cancelled run never answers.
class FakeFollower final : public SubjectFollower {
public:
    std::vector<FollowRequest> requests;
    std::deque<std::function<void(FollowResult)>> waiting;
    int cancels = 0;

    void follow(const FollowRequest& request, std::function<void(FollowResult)> done) override {
        requests.push_back(request);
        waiting.push_back(std::move(done));
    }
    void cancel() override { ++cancels; }
    // Answers the oldest run, whether or not it was cancelled (the session must drop stale ones).
    void finish(FollowResult result) {
        auto done = std::move(waiting.front());
        waiting.pop_front();
        done(std::move(result));
    }
};

class FakeStills final : public StillSource {
public:
    std::vector<std::pair<std::filesystem::path, double>> loads;
    std::function<void(QImage)> pending;
    void load(const std::filesystem::path& source, double t, int, std::function<void(QImage)> done) override {
        loads.emplace_back(source, t);
        pending = std::move(done);
    }
};

// A clip of 10 to 20 s, and a session over it with every fake.
struct SessionRig {
    FakeDocuments documents;
    FakePlayer player;
    FakeTicks ticks;
    FakeFollower follower;
    FakeStills stills;
    std::unique_ptr<ClipSession> session;
    // What an automated run reads: nothing unless a test sets it.
    Automation::Environment environment = [](const char*) { return std::optional<std::string>(); };

    static Clip plainClip(std::string id = "c01", double start = 10, double end = 20) {
        Clip clip;
        clip.id = std::move(id);
        clip.start = start;
        clip.end = end;
        return clip;
    }

    explicit SessionRig(std::vector<Clip> clips = {plainClip()}) { documents.planValue.clips = std::move(clips); }

    ClipSession& open(const std::string& id = "c01", bool automated = false) {
        session = std::make_unique<ClipSession>(
            SessionPorts{&documents, &player, &ticks, &follower, &stills, automated, environment}, id);
        documents.session = session.get();
        return *session;
    }
    Clip stored(const std::string& id = "c01") const { return *documents.planValue.clip(id); }
    // Puts the playhead at a source time: the preview shows the clip uncut from its start.
    void playheadAt(double source) {
        CutList cuts;
        cuts.kept = {{0, 1000}};
        player.cutList = cuts;
        player.time = source;
        ticks.tick();
    }
};

} // namespace vantrel::test
