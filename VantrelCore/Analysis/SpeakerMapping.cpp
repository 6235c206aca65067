// Which person is which transcript speaker: whose speech each person's mouth
// movement follows.

#include "Analysis/AnalysisPipeline.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vantrel {

namespace {
constexpr int motionWindow = 2;
constexpr std::size_t minimumSeries = 15;
constexpr double minimumCorrelation = 0.08;
constexpr double minimumMargin = 0.04;
constexpr double confidenceScale = 2.5;
constexpr double fallbackScreenTime = 0.1;
constexpr double fallbackConfidence = 0.2;
} // namespace

std::vector<std::pair<double, double>> AnalysisPipeline::mouthMotion(const std::vector<TrackSample>& samples) {
    std::vector<std::pair<double, double>> series;
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < n; ++i) {
        const int from = std::max(i - motionWindow, 0);
        const int to = std::min(i + motionWindow, n - 1);
        const double k = to - from + 1;
        double mean = 0;
        for (int j = from; j <= to; ++j)
            mean += samples[static_cast<std::size_t>(j)].mouth;
        mean /= k;
        double squares = 0;
        for (int j = from; j <= to; ++j) {
            const double d = samples[static_cast<std::size_t>(j)].mouth - mean;
            squares += d * d;
        }
        series.emplace_back(samples[static_cast<std::size_t>(i)].t, std::sqrt(squares / k));
    }
    return series;
}

double AnalysisPipeline::correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n < 3)
        return 0;
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < n; ++i) {
        meanA += a[i];
        meanB += b[i];
    }
    meanA /= static_cast<double>(n);
    meanB /= static_cast<double>(n);
    double cov = 0, varA = 0, varB = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double da = a[i] - meanA, db = b[i] - meanB;
        cov += da * db;
        varA += da * da;
        varB += db * db;
    }
    return varA > 0 && varB > 0 ? cov / std::sqrt(varA * varB) : 0;
}

AnalysisPipeline::SpeakerMapping AnalysisPipeline::mapSpeakers(const SpeakerTimeline& timeline,
                                                               const std::vector<TrackStats>& tracks,
                                                               const std::map<int, std::string>& trackPersons,
                                                               const std::vector<Person>& persons) {
    SpeakerMapping result;
    std::set<std::string> allowed;
    for (const Person& p : persons)
        allowed.insert(p.id);

    std::map<std::string, std::vector<std::pair<double, double>>> series;
    for (const TrackStats& track : tracks) {
        const auto owner = trackPersons.find(track.id);
        if (owner == trackPersons.end() || !allowed.count(owner->second))
            continue;
        auto motion = mouthMotion(track.samples);
        auto& target = series[owner->second];
        target.insert(target.end(), motion.begin(), motion.end());
    }

    for (const auto& [personID, pairs] : series) {
        if (pairs.size() < minimumSeries || timeline.speakers.empty())
            continue;
        std::vector<double> motion;
        std::vector<std::optional<std::string>> speaking;
        for (const auto& [t, m] : pairs) {
            motion.push_back(m);
            speaking.push_back(timeline.speakerAt ? timeline.speakerAt(t) : std::nullopt);
        }
        std::vector<std::pair<std::string, double>> scores;
        for (const std::string& speaker : timeline.speakers) {
            std::vector<double> indicator;
            for (const auto& s : speaking)
                indicator.push_back(s && *s == speaker ? 1.0 : 0.0);
            scores.emplace_back(speaker, correlation(motion, indicator));
        }
        std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        const double first = scores[0].second;
        const double second = scores.size() > 1 ? scores[1].second : 0;
        if (first > minimumCorrelation && first - second > minimumMargin) {
            result.personToSpeaker[personID] = scores[0].first;
            result.mappingConfidence[personID] = std::min(first * confidenceScale, 1.0);
        }
    }

    std::set<std::string> mapped;
    for (const auto& [person, speaker] : result.personToSpeaker)
        mapped.insert(speaker);
    std::vector<std::string> leftoverSpeakers;
    for (const std::string& s : timeline.speakers)
        if (!mapped.count(s))
            leftoverSpeakers.push_back(s);
    std::vector<const Person*> leftoverPersons;
    for (const Person& p : persons)
        if (!result.personToSpeaker.count(p.id) && p.screenTime >= fallbackScreenTime)
            leftoverPersons.push_back(&p);
    if (leftoverSpeakers.size() == 1 && leftoverPersons.size() == 1) {
        result.personToSpeaker[leftoverPersons[0]->id] = leftoverSpeakers[0];
        result.mappingConfidence[leftoverPersons[0]->id] = fallbackConfidence;
    }
    return result;
}

} // namespace vantrel
