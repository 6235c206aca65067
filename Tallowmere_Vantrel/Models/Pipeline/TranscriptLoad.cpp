/*
 * Reads an episode's transcript.json and fingerprints its rendered clips against it, all on copies
 * passed in. A missing file gives a load with no transcript and no problem. A file that fails to
 * decode gives a load with only a readable problem. A decoded file also gets fingerprints for the
 * rendered clips, made with the same style the load records.
 */
#include "Pipeline/TranscriptLoad.h"

#include "Model/DocumentError.h"
#include "Model/VantrelJSON.h"
#include "Render/RenderInputs.h"

namespace vantrel {

void fingerprintRenderedClips(ClipFingerprints& cache, const ClipPlan& plan, const RenderManifest& manifest,
                              const Style& style, const Transcript& transcript) {
    for (const Clip& clip : plan.clips) {
        // The plan may hold clips the manifest has no render for; they get no cache entry at all.
        if (!manifest.clips.contains(clip.id)) continue; // never rendered: nothing to fingerprint
        // The status is no input of the render: the engine's status changes cost nothing.
        Clip key = clip;
        key.status = ClipStatus::planned;
        const auto cached = cache.find(clip.id);
        // A hit needs the whole stored clip, with its status reset, to equal this one; any other
        // edit recomputes the fingerprint.
        if (cached != cache.end() && cached->second.first == key) continue;
        // The fingerprint comes from the status-reset clip, its effective style, the transcript
        // and a default ProjectInfo.
        const RenderInputs inputs{key, key.effectiveStyle(style), transcript, ProjectInfo{}};
        cache.insert_or_assign(clip.id, std::pair(key, inputs.fingerprint()));
    }
}

QString decodeProblem(const std::filesystem::path& file, const std::exception& error) {
    const QString name = QString::fromStdString(file.filename().string());
    // A DocumentError also names where in the document decoding failed, for example
    // "transcript.json couldn't be read at <path>: <reason>"; any other exception gives only its
    // what() text.
    if (const auto* document = dynamic_cast<const DocumentError*>(&error))
        return QStringLiteral("%1 couldn't be read at %2: %3")
            .arg(name, QString::fromStdString(document->path()), QString::fromStdString(document->reason()));
    return QStringLiteral("%1 couldn't be read: %2").arg(name, QString::fromUtf8(error.what()));
}

TranscriptLoad loadTranscript(const std::filesystem::path& file, const ClipPlan& plan,
                              const RenderManifest& manifest, const Style& style) {
    TranscriptLoad load;
    load.style = style;
    std::error_code missing;
    // The error_code overload returns false when the check itself fails, so a file that can't be
    // checked is treated like a missing one: no transcript and no problem.
    if (!std::filesystem::exists(file, missing)) return load;
    try {
        load.transcript = VantrelJSON::read<Transcript>(file);
    } catch (const std::exception& error) {
        load.problem = decodeProblem(file, error);
        return load;
    }
    // This only runs after a successful read, so the optional dereference always holds a value
    // here.
    fingerprintRenderedClips(load.fingerprints, plan, manifest, style, *load.transcript);
    return load;
}

} // namespace vantrel
