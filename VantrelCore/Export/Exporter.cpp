/*
 * Builds an episode's export folder under the destination. It copies rendered clips and captions
 * under numbered names, writes the copy texts, the two editing timelines and the thumbnail, then
 * leaves the ".exported" marker in the episode folder. Clips are put in order once by hook score,
 * and that order gives both the file numbers and the "Clip N" numbers in the copy. Optional
 * documents go through readForPart, so one unreadable document drops only its own part. The
 * project info and clip plan must read, or the export throws.
 */
#include "Export/Exporter.h"

#include "Export/CopyTexts.h"
#include "Export/TimelineExport.h"
#include "Model/ClipPlan.h"
#include "Model/CopyFile.h"
#include "Model/DocumentError.h"
#include "Model/Preset.h"
#include "Model/VantrelJSON.h"
#include "Project/PlainFileName.h"
#include "Project/ProjectInfo.h"
#include "Project/SafeFileName.h"
#include "Render/CutList.h"
#include "Support/AtomicFile.h"

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

namespace vantrel::Exporter {

namespace {

constexpr size_t nameLimit = 70;
constexpr const char* nameFallback = "Clip";

std::string clipLabel(const Clip& clip) { return clip.title ? *clip.title : clip.hook; }

// "07 - Name" with at least two digits.
std::string numberedName(size_t position, const Clip& clip) {
    std::string number = std::to_string(position);
    // Pads to two digits only: 7 gives "07 - …", while 123 stays "123 - …".
    if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
    return number + " - " + safeFileName(clipLabel(clip), nameLimit, nameFallback);
}

// Highest hook score first; no score counts as 0; equal scores keep file order.
std::vector<Clip> exportOrder(std::vector<Clip> clips) {
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.hookScore.value_or(0) > b.hookScore.value_or(0); });
    return clips;
}

// Copies over whatever has the destination's name.
void copyReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ignored;
    // copy_file with default options fails when the target exists, so the old file is removed
    // first. A missing target is no error, but a failed copy throws.
    fs::remove(to, ignored);
    fs::copy_file(from, to);
}

template <class T>
std::optional<T> readIfPossible(const fs::path& file) {
    // Any read failure gives none; it is used where a default can take over, as with the style.
    try {
        return VantrelJSON::read<T>(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// "copy.json couldn't be read at $.clips[0]: expected Array"
std::string documentUnreadable(const fs::path& file, const std::exception& error) {
    const std::string name = file.filename().string();
    // Document errors name the failing JSON path and reason; any other exception gives only its
    // message.
    if (const auto* document = dynamic_cast<const DocumentError*>(&error))
        return name + " couldn't be read at " + document->path() + ": " + document->reason();
    return name + " couldn't be read: " + error.what();
}

// A part's document: none when missing; when it exists but doesn't read, the
// part is left out and the reason noted.
template <class T>
std::optional<T> readForPart(const fs::path& file, const char* part, std::vector<std::string>* leftOut) {
    // A missing document is not a failure and adds no note.
    if (!ProjectFolder::exists(file)) return std::nullopt;
    try {
        return VantrelJSON::read<T>(file);
    } catch (const std::exception& error) {
        if (leftOut) leftOut->push_back(std::string("Left out ") + part + ": " + documentUnreadable(file, error) + ".");
        return std::nullopt;
    }
}

} // namespace

std::vector<fs::path> exportEpisode(const ProjectFolder& project, const fs::path& to, const Options& options,
                                    Report* report) {
    // Without a report, left-out notes are not collected.
    std::vector<std::string>* leftOut = report ? &report->leftOut : nullptr;
    const ProjectInfo info = project.loadInfo();
    // An unreadable clip plan throws here, before the export folder exists.
    const ClipPlan plan = VantrelJSON::read<ClipPlan>(project.clipsFile());
    const std::vector<Clip> clips = exportOrder(plan.clips);

    const std::string safeTitle = safeFileName(info.title, nameLimit, nameFallback);
    const fs::path folder = to / safeTitle;
    if (report) report->folder = folder;
    fs::create_directories(folder);
    std::vector<fs::path> written;

    if (options.clips || options.captions) {
        for (size_t i = 0; i < clips.size(); ++i) {
            const Clip& clip = clips[i];
            if (!ProjectFolder::isSafeClipID(clip.id)) continue;  // never a path from an agent-written id
            // The number is the position in export order, counting skipped clips. File numbers may
            // therefore skip, but they stay in step with "Clip N" in the copy.
            const std::string name = numberedName(i + 1, clip);
            struct Side {
                bool wanted;
                fs::path source;
                const char* folder;
                const char* extension;
            } sides[] = {{options.clips, project.renderFile(clip.id), "Clips", ".mp4"},
                         {options.captions, project.srtFile(clip.id), "Captions", ".srt"}};
            for (const auto& side : sides) {
                // Missing renders or captions are passed over without a note, and a subfolder is
                // made only when a file goes into it.
                if (!side.wanted || !fs::is_regular_file(side.source)) continue;
                fs::create_directories(folder / side.folder);
                const fs::path destination = folder / side.folder / (name + side.extension);
                copyReplacing(side.source, destination);
                written.push_back(destination);
            }
        }
    }

    if (options.copy) {
        if (auto copy = readForPart<CopyFile>(project.copyFile(), "the Copy folder", leftOut)) {
            fs::create_directories(folder / "Copy");
            for (const auto& [fileName, text] : copyTexts(*copy, clips)) {
                const fs::path destination = folder / "Copy" / fileName;
                writeFileAtomically(destination, text);
                written.push_back(destination);
            }
        }
    }

    // The timelines point at the source: only ever the episode's own file.
    const bool sourceInFolder = isPlainFileName(info.source.file);
    // With a report, an unusable source name is noted, and the timelines are then skipped below.
    if ((options.fcpxml || options.premiere) && !sourceInFolder && leftOut)
        leftOut->push_back("Left out the editing timelines: project.json names the source \"" + info.source.file +
                           "\", which isn't a file in the episode folder.");
    if ((options.fcpxml || options.premiere) && sourceInFolder) {
        if (auto transcript = readForPart<Transcript>(project.transcriptFile(), "the editing timelines", leftOut)) {
            // A missing or unreadable style document falls back to the bold preset's style.
            const Style style = readIfPossible<Style>(project.styleFile()).value_or(Preset::bold().style);
            std::vector<TimelineClip> items;
            // Every clip in export order gets a timeline, including clips whose id was skipped for
            // file copies, because ids are not used as paths here.
            for (const auto& clip : clips)
                items.push_back({clipLabel(clip), CutList::make(clip, clip.effectiveStyle(style), *transcript).kept});
            std::error_code ec;
            fs::path source = project.url() / info.source.file;
            // Resolves links and dot segments when possible; on error the joined path is kept as
            // it is.
            if (fs::path resolved = fs::canonical(source, ec); !ec) source = resolved;
            if (options.fcpxml) {
                const fs::path destination = folder / (safeTitle + ".fcpxml");
                writeFileAtomically(destination, fcpxmlDocument(info.title, source, info.source, items));
                written.push_back(destination);
            }
            if (options.premiere) {
                const fs::path destination = folder / (safeTitle + " (Premiere).xml");
                writeFileAtomically(destination, premiereDocument(info.title, source, info.source, items));
                written.push_back(destination);
            }
        }
    }

    // The thumbnail is exported under the copy option.
    if (options.copy && fs::is_regular_file(project.thumbnailImageFile())) {
        const fs::path destination = folder / "Thumbnail.png";
        copyReplacing(project.thumbnailImageFile(), destination);
        written.push_back(destination);
    }

    // A failure to write the marker is swallowed, and the marker is never listed in the returned
    // files.
    try {
        writeFileAtomically(project.url() / ".exported", "");
    } catch (const std::exception&) {
        // The marker only feeds the library's status word.
    }
    return written;
}

} // namespace vantrel::Exporter
