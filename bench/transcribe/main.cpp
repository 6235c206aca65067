// Transcription speed and accuracy on generated speech: a ten-minute talk of
// two flite voices taking turns, with known text and known turns. Prints the
// real-time factors of recognition, diarization and the whole pipeline, the
// word error rate, and how many words got the right speaker. When Debian's
// pocketsphinx test recordings are installed, their word error rate too.
//
//   bench_transcribe [minutes]      (default 10)
//   bench_transcribe --hours <h>    memory on a long source: Debian's read
//                                   speech every ten minutes, quiet between;
//                                   prints the peak memory of the whole run

#include "Media/AudioExtractor.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "Transcription/PocketSphinxTranscriber.h"
#include "Transcription/TranscriptionPipeline.h"
#include "Transcription/VoiceDiarizer.h"
#include "../common/ResidentMemory.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using vantrel::bench::residentMegabytes;
using namespace vantrel;

namespace {

// Each line pairs a flite voice name with its text. The voice name also serves as the true speaker
// label, and the eight lines alternate rms and slt.
const std::vector<std::pair<std::string, std::string>> lines = {
    {"rms", "thanks for having me on the show today"},
    {"slt", "it is great to have you here with us"},
    {"rms", "short clips are the best way to reach new people"},
    {"slt", "what made you start making videos in the first place"},
    {"rms", "i wanted to share what i learned about building things"},
    {"slt", "and how long does one episode take to record"},
    {"rms", "about two hours and then a day of editing"},
    {"slt", "that sounds like a lot of work for one person"},
};

// Commands go through the shell. Any non-zero status prints the command and ends the program with
// 1.
void shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::cerr << "failed: " << command << "\n";
        std::exit(1);
    }
}

double seconds(auto since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Word-level edit distance over the reference length.
double wordErrorRate(const std::vector<std::string>& reference, const std::vector<std::string>& hypothesis) {
    // This is a two-row Levenshtein table over words: `previous[j]` is the distance between the
    // first i−1 reference words and the first j hypothesis words. For reference "a b c" and
    // hypothesis "a c", one deletion gives 1/3 ≈ 33 %. Insertions can push the rate above 1, and
    // an empty reference gives 0.
    std::vector<std::size_t> previous(hypothesis.size() + 1), current(hypothesis.size() + 1);
    for (std::size_t j = 0; j <= hypothesis.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= reference.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= hypothesis.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (reference[i - 1] == hypothesis[j - 1] ? 0 : 1)});
        // The row just filled becomes `previous`, so after the last pass the answer is in
        // `previous`, not `current`.
        std::swap(previous, current);
    }
    return reference.empty() ? 0 : double(previous[hypothesis.size()]) / double(reference.size());
}

// One span of a single voice, in seconds of the talk, without the pause after it.
struct Turn {
    std::string voice;
    double start, end;
};

// An episode folder in `work` whose source is `source` (moved there).
ProjectFolder benchEpisode(const fs::path& work, const fs::path& source) {
    ProjectFolder project(work / "Episode");
    fs::create_directories(project.url());
    // The source is renamed, not copied, so it no longer exists at its old path after this call.
    fs::rename(source, project.url() / "source.mp4");
    ProjectInfo info;
    info.id = "BENCH";
    info.title = "Bench";
    info.source.file = "source.mp4";
    info.agent = "claude";
    project.save(info);
    return project;
}

// Transcribes a source of `hours` built from the LibriVox recordings (about
// 30 s of speech, then quiet to the next ten minutes) and prints the time and
// the peak memory. Nothing else big lives in this process before it.
int longSource(double hours) {
    const fs::path librivox = "/usr/share/pocketsphinx/test/data/librivox";
    if (!fs::exists(librivox / "fileids")) {
        std::printf("long source: skipped (install pocketsphinx-testdata)\n");
        return 0;
    }
    const fs::path work = fs::temp_directory_path() / ("vantrel-bench-long-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::string clips;
    std::ifstream ids(librivox / "fileids");
    // Every id in fileids names a wav in the same folder, and all of them are joined in file
    // order.
    for (std::string id; std::getline(ids, id);) clips += " " + (librivox / (id + ".wav")).string();
    const std::string block = (work / "block.wav").string();
    // The first sox joins the clips; the second pads 600 s of quiet and trims to 600 s. That gives
    // a ten-minute block starting with the speech (cut off if the speech runs past 600 s).
    shell("sox" + clips + " " + block + " && sox " + block + " " + (work / "ten.wav").string() + " pad 0 600 trim 0 600");
    // Six blocks per hour, at least one: 2.5 hours gives 15. sox's `repeat n` plays the audio n
    // more times, hence `blocks - 1`.
    const auto blocks = std::max(1, int(std::lround(hours * 6)));
    shell("sox " + (work / "ten.wav").string() + " " + (work / "long.wav").string() + " repeat " +
          std::to_string(blocks - 1));
    // A black 64×64, 1 fps video carries the sound into an mp4, and -shortest ends it with the
    // audio.
    shell("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i color=c=black:size=64x64:rate=1 -i " +
          (work / "long.wav").string() + " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 64k -shortest " +
          (work / "long.mp4").string());
    fs::remove(work / "long.wav");
    const ProjectFolder project = benchEpisode(work, work / "long.mp4");

    // As the output reads it, `second` is the resident size now and `first` is the peak.
    const auto before = residentMegabytes();
    const auto start = std::chrono::steady_clock::now();
    const Transcript transcript =
        TranscriptionPipeline(TranscriptionPipeline::Engine::automatic, icu::Locale("en", "US"), 4, true).run(project, {});
    const double whole = seconds(start);
    const auto after = residentMegabytes();
    std::printf("long source: %.1f h, %zu words, %zu speakers, %.1f s (real-time factor %.4f)\n", transcript.duration / 3600,
                transcript.words.size(), transcript.speakers.size(), whole, whole / std::max(transcript.duration, 1.0));
    std::printf("memory: %.0f MB resident before, peak %.0f MB during the run (%.0f MB per hour of sound)\n",
                before.second, after.first, (after.first - before.second) / std::max(transcript.duration / 3600, 1e-9));
    fs::remove_all(work);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // `--hours` counts only with a value after it. Otherwise the first argument is read as minutes
    // by atof.
    if (argc > 2 && std::string_view(argv[1]) == "--hours") return longSource(std::atof(argv[2]));
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const fs::path work = fs::temp_directory_path() / ("vantrel-bench-transcribe-" + std::to_string(getpid()));
    fs::create_directories(work);

    // Each line once per voice file, then a list of parts repeated to the length asked for.
    std::vector<double> lengths;
    // Each line is spoken once into its own file and not again later. Each speech file is made 16
    // kHz mono 16-bit, and its leading and trailing quiet is cut, since the reversal lets the same
    // silence effect trim the end.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string raw = (work / ("raw" + std::to_string(i) + ".wav")).string();
        const std::string part = (work / ("line" + std::to_string(i) + ".wav")).string();
        shell("flite -voice " + lines[i].first + " -t '" + lines[i].second + "' -o " + raw);
        shell("sox " + raw + " -r 16000 -c 1 -b 16 " + part +
              " silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse");
        // The length comes from the sample count at 16000 per second, so it matches the trimmed
        // file.
        lengths.push_back(AudioExtractor::samples(part).size() / 16000.0);
    }
    // This 0.6 s of silence follows every line, and the same value advances `t` below.
    shell("sox -n -r 16000 -c 1 -b 16 " + (work / "pause.wav").string() + " trim 0 0.6");
    std::string parts;
    std::vector<Turn> truth;
    std::vector<std::string> referenceWords;
    double t = 0;
    // Lines repeat in order until `t` first reaches minutes·60, so the last line can end past it.
    // Each turn records its voice and its span in the talk, and its words join the reference in
    // spoken order.
    for (std::size_t k = 0; t < minutes * 60; ++k) {
        const std::size_t i = k % lines.size();
        parts += " " + (work / ("line" + std::to_string(i) + ".wav")).string() + " " + (work / "pause.wav").string();
        truth.push_back({lines[i].first, t, t + lengths[i]});
        for (const auto& w : wordsOf(lines[i].second)) referenceWords.push_back(w);
        t += lengths[i] + 0.6;
    }
    // sox reads its list from a file, the command line would be too long.
    const fs::path talk = work / "talk.wav";
    {
        std::ofstream list(work / "parts.txt");
        list << parts;
    }
    // xargs passes the list as arguments to `sh -c`, where "$@" expands them. The trailing `sox`
    // becomes $0, so no file is lost as $0.
    shell("xargs -a " + (work / "parts.txt").string() + " sh -c 'sox \"$@\" " + talk.string() + "' sox");
    // A 320×180 black video at 10 fps turns the talk into the mp4 the pipeline reads.
    shell("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i color=c=black:size=320x180:rate=10 -i " +
          talk.string() + " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 96k -shortest " +
          (work / "source.mp4").string());

    const std::vector<float> samples = AudioExtractor::samples(talk);
    const double audioSeconds = double(samples.size()) / 16000;
    std::printf("audio: %.1f s, %zu turns, %zu reference words\n", audioSeconds, truth.size(), referenceWords.size());

    auto start = std::chrono::steady_clock::now();
    PocketSphinxTranscriber transcriber;
    // Recognition is timed alone on the wav, apart from the pipeline run below.
    const auto words = transcriber.transcribe(talk, SampleSpan(samples), icu::Locale("en", "US"), {}, {});
    const double recognition = seconds(start);
    std::vector<std::string> hypothesis;
    for (const auto& w : words) hypothesis.push_back(w.text);
    std::printf("recognition: %.2f s, real-time factor %.3f, word error rate %.1f %%\n", recognition,
                recognition / audioSeconds, 100 * wordErrorRate(referenceWords, hypothesis));

    start = std::chrono::steady_clock::now();
    const auto turns = VoiceDiarizer().diarize(SampleSpan(samples), 4, {}, {});
    const double diarization = seconds(start);
    std::map<std::string, int> labels;
    // The number of distinct labels is the number of voices found, compared with the true two.
    for (const auto& turn : turns) ++labels[turn.speaker];
    std::printf("diarization: %.2f s, real-time factor %.3f, %zu voices in %zu turns (truth: 2 voices, %zu turns)\n",
                diarization, diarization / audioSeconds, labels.size(), turns.size(), truth.size());

    const ProjectFolder project = benchEpisode(work, work / "source.mp4");
    start = std::chrono::steady_clock::now();
    const Transcript transcript =
        TranscriptionPipeline(TranscriptionPipeline::Engine::automatic, icu::Locale("en", "US"), 4, true).run(project, {});
    const double whole = seconds(start);
    // A word's speaker is right when it matches the speaker most words of its true turn got.
    std::map<std::pair<std::string, std::string>, int> pairs;
    // Each word goes to the first true turn whose span, widened by 0.3 s on each side, holds its
    // midpoint. Words that fall in no widened turn are not counted, and a word without a speaker
    // counts as "?".
    for (const auto& word : transcript.words) {
        const double mid = word.midpoint();
        for (const Turn& turn : truth)
            if (mid >= turn.start - 0.3 && mid < turn.end + 0.3) {
                ++pairs[{turn.voice, word.speaker.value_or("?")}];
                break;
            }
    }
    std::map<std::string, std::pair<std::string, int>> best;
    int total = 0;
    // For each true voice, the label with most words wins, and `right` adds up those winning
    // counts. For example, rms with 90 S1 and 10 S2, and slt with 80 S2 and 20 S1, gives 170 of
    // 200, or 85 %. A tie keeps the label first in key order, because the comparison is strict.
    for (const auto& [key, count] : pairs) {
        total += count;
        if (count > best[key.first].second) best[key.first] = {key.second, count};
    }
    int right = 0;
    for (const auto& [voice, choice] : best) right += choice.second;
    std::printf("whole pipeline: %.2f s, real-time factor %.3f, %zu speakers, %.1f %% of words with the right speaker\n",
                whole, whole / audioSeconds, transcript.speakers.size(), total ? 100.0 * right / total : 0.0);

    // Debian's recordings of read speech, when the test data package is installed.
    const fs::path librivox = "/usr/share/pocketsphinx/test/data/librivox";
    if (fs::exists(librivox / "fileids") && fs::exists(librivox / "transcription")) {
        std::ifstream ids(librivox / "fileids"), texts(librivox / "transcription");
        std::vector<std::string> ref, hyp;
        double length = 0, time = 0;
        // The two files are read in step, stopping at whichever ends first.
        for (std::string id, text; std::getline(ids, id) && std::getline(texts, text);) {
            const auto clip = AudioExtractor::samples(librivox / (id + ".wav"));
            length += clip.size() / 16000.0;
            // Everything from the last " (" on is dropped from each reference line.
            if (auto open = text.rfind(" ("); open != std::string::npos) text.erase(open);
            for (auto w : wordsOf(text)) {
                // The reference is lowercased, and hypothesis words are compared exactly as
                // returned.
                for (char& c : w) c = char(std::tolower(static_cast<unsigned char>(c)));
                ref.push_back(w);
            }
            start = std::chrono::steady_clock::now();
            // The clip is passed as samples with an empty path. Only recognition is timed, not
            // loading the wav.
            for (const auto& w : transcriber.transcribe({}, SampleSpan(clip), icu::Locale("en", "US"), {}, {})) hyp.push_back(w.text);
            time += seconds(start);
        }
        // One word error rate is taken over all clips' words joined, not averaged per clip.
        std::printf("recordings: %.1f s, real-time factor %.3f, word error rate %.1f %%\n", length, time / length,
                    100 * wordErrorRate(ref, hyp));
    } else {
        std::printf("recordings: skipped (install pocketsphinx-testdata for the word error rate on real speech)\n");
    }
    // This is the peak for the whole process: both recognizers, the diarizer and the pipeline run.
    std::printf("peak memory of all the above: %.0f MB\n", residentMegabytes().first);
    fs::remove_all(work);
    return 0;
}
