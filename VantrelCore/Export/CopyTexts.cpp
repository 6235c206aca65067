/*
 * Builds the text of each copy file in memory. There is one Markdown file per platform listing
 * each clip's post for it, then the episode titles and description, show notes, chapters,
 * newsletter and a numbered thread. Nothing is written here; the caller writes the returned pairs.
 */
#include "Export/CopyTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel::Exporter {

namespace {

std::string platformFile(Platform platform, const CopyFile& copy, const std::vector<Clip>& clips) {
    std::string text = "# " + std::string(displayName(platform)) + "\n";
    for (size_t i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        const auto post = copy.post(clip.id, platform);
        if (!post) continue;
        // The number is the clip's position in `clips`, counting clips with no post for this
        // platform, so "Clip 3" matches the third exported clip file.
        text += "\n## Clip " + std::to_string(i + 1) + ": " + (clip.title ? *clip.title : clip.hook) + "\n\n";
        if (post->title) text += "**Title:** " + *post->title + "\n\n";
        text += post->fullText() + "\n";
    }
    return text;
}

std::string joined(const std::vector<std::string>& lines, const std::string& separator) {
    std::string text;
    // The separator goes between lines only, so an empty list gives an empty string.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? separator : "") + lines[i];
    return text;
}

} // namespace

std::string chapterTime(double seconds) {
    // An agent may write a start before 0 or beyond any clock: never "0:-5".
    const long long whole = std::isfinite(seconds) ? std::llround(std::clamp(seconds, 0.0, 1e12)) : 0;
    char buffer[64];
    if (whole < 3600)
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", whole / 60, whole % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return buffer;
}

std::vector<std::pair<std::string, std::string>> copyTexts(const CopyFile& copy, const std::vector<Clip>& clips) {
    std::vector<std::pair<std::string, std::string>> files;
    for (Platform platform : {Platform::youtube, Platform::tiktok, Platform::instagram, Platform::linkedin})
        files.emplace_back(std::string(enumText(platform)) + ".md", platformFile(platform, copy, clips));

    const EpisodeCopy& episode = copy.episode;
    std::vector<std::string> titles;
    for (const auto& title : episode.titles) titles.push_back("- " + title);
    files.emplace_back("titles-and-description.md",
                       "# Episode titles\n\n" + joined(titles, "\n") + "\n\n# Description\n\n" + episode.description + "\n");
    files.emplace_back("show-notes.md", episode.showNotes + "\n");

    std::vector<std::string> chapters;
    for (const auto& chapter : episode.chapters) chapters.push_back(chapterTime(chapter.start) + " " + chapter.title);
    files.emplace_back("chapters.txt", joined(chapters, "\n") + "\n");

    files.emplace_back("newsletter.md", "# " + episode.newsletterSubject + "\n\n" + episode.newsletter + "\n");

    std::vector<std::string> thread;
    for (size_t i = 0; i < episode.thread.size(); ++i)
        thread.push_back(std::to_string(i + 1) + "/" + std::to_string(episode.thread.size()) + "\n" + episode.thread[i]);
    files.emplace_back("x-thread.md", joined(thread, "\n\n") + "\n");
    return files;
}

} // namespace vantrel::Exporter
