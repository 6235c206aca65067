#pragma once
// The heavy part of opening an episode, made to run away from the interface
// thread: decoding transcript.json and fingerprinting the rendered clips
// against it. Takes copies only, so it can run while the controller changes.

#include "Model/ClipPlan.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Render/RenderManifest.h"

#include <QString>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vantrel {

// Each rendered clip's fingerprint with the clip (status ignored) it was made
// from, by clip id; valid for one style and one transcript.
using ClipFingerprints = std::map<std::string, std::pair<Clip, std::string>>;

// Fingerprints the clips of `plan` that have a render entry and aren't in
// `cache` as they are now.
void fingerprintRenderedClips(ClipFingerprints& cache, const ClipPlan& plan, const RenderManifest& manifest,
                              const Style& style, const Transcript& transcript);

// How a document that exists but doesn't decode is shown: the file's name and,
// where the reader knows it, the failing value's path.
QString decodeProblem(const std::filesystem::path& file, const std::exception& error);

struct TranscriptLoad {
    std::optional<Transcript> transcript; // none when the file is gone
    std::optional<QString> problem;       // the file exists but doesn't decode
    ClipFingerprints fingerprints;        // made with `style`
    Style style;
};

TranscriptLoad loadTranscript(const std::filesystem::path& file, const ClipPlan& plan,
                              const RenderManifest& manifest, const Style& style);

} // namespace vantrel
