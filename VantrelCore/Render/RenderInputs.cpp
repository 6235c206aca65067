/*
 * Gathers what rendering one clip reads from the project folder, reduces it to a short
 * fingerprint, and compares that fingerprint with the render manifest to decide whether a stored
 * render is current. load reads the project, transcript, style and clip plan, and fingerprint
 * hashes the parts a render depends on. currentRender and isRenderCurrent match the fingerprint
 * against the manifest entry. setClipStatus rewrites one clip's status in the clip plan under a
 * file lock.
 */
#include "Render/RenderInputs.h"

#include "Media/VantrelError.h"
#include "Model/ClipPlan.h"
#include "Model/Preset.h"
#include "Model/VantrelJSON.h"
#include "Project/FileLock.h"
#include "Project/ProjectFolder.h"
#include "Render/CutList.h"
#include "Render/RenderManifest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace vantrel {

RenderInputs RenderInputs::load(const ProjectFolder& project, const std::string& clipID) {
    ProjectInfo info = VantrelJSON::read<ProjectInfo>(project.projectFile());
    Transcript transcript = VantrelJSON::read<Transcript>(project.transcriptFile());
    Style episodeStyle;
    // An unreadable style file falls back to the bold preset's style; the other files must read or
    // the error propagates.
    try {
        episodeStyle = VantrelJSON::read<Style>(project.styleFile());
    } catch (const std::exception&) {
        episodeStyle = Preset::bold().style;
    }
    const ClipPlan plan = VantrelJSON::read<ClipPlan>(project.clipsFile());
    std::optional<Clip> clip = plan.clip(clipID);
    if (!clip) throw VantrelError::unsupported("There is no clip " + clipID + " in clips.json.");
    // The clip's effective style is derived from the episode style.
    Style style = clip->effectiveStyle(episodeStyle);
    return RenderInputs{std::move(*clip), std::move(style), std::move(transcript), std::move(info)};
}

namespace {

struct DigestDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The bytes a value's document encoding would hold; none when it can't be encoded.
template <class T>
std::string encodedOrNothing(const T& value) {
    // Returning an empty string lets the fingerprint be computed even when a piece fails to
    // encode.
    try {
        return VantrelJSON::encode(value);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::string RenderInputs::fingerprint() const {
    Clip planned = clip;
    // Status is forced to planned so that changing it never changes the fingerprint.
    planned.status = ClipStatus::planned;
    std::vector<std::string> pieces;
    pieces.push_back(encodedOrNothing(planned));
    pieces.push_back(encodedOrNothing(style));
    // Only the transcript words inside the clip's span count, so edits elsewhere in the transcript
    // leave the fingerprint alone.
    pieces.push_back(encodedOrNothing(transcript.wordsIn(TimeSpan{clip.start, clip.end})));
    // When cutting throws, the kept spans are left out of the hash entirely.
    try {
        pieces.push_back(encodedOrNothing(CutList::make(clip, style, transcript).kept));
    } catch (const std::exception&) {
    }
    // A fixed tag is hashed with the rest, so changing it changes every fingerprint.
    pieces.emplace_back("render-9");

    std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE] = {};
    unsigned int length = 0;
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
    // The pieces are hashed back to back with no separators between them.
    for (const std::string& piece : pieces) ok = ok && EVP_DigestUpdate(context.get(), piece.data(), piece.size()) == 1;
    ok = ok && EVP_DigestFinal_ex(context.get(), digest, &length) == 1;
    if (!ok || length < 12) throw std::runtime_error("SHA-256 is not available");

    std::string hex;
    char two[3];
    // The first 12 bytes of the SHA-256 digest become 24 lowercase hex characters.
    for (int i = 0; i < 12; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

std::optional<RenderResult> currentRender(const ProjectFolder& project, const std::string& clipID,
                                          const std::string& fingerprint) {
    try {
        // An unsafe ID, a missing render file or any exception yields nothing.
        if (!ProjectFolder::isSafeClipID(clipID) || !ProjectFolder::exists(project.renderFile(clipID)))
            return std::nullopt;
        return currentRender(project, RenderManifest::read(project), clipID, fingerprint);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<RenderResult> currentRender(const ProjectFolder& project, const RenderManifest& manifest,
                                          const std::string& clipID, const std::string& fingerprint) {
    if (!ProjectFolder::isSafeClipID(clipID) || !ProjectFolder::exists(project.renderFile(clipID))) return std::nullopt;
    const auto entry = manifest.clips.find(clipID);
    // The manifest entry must exist and its fingerprint must match exactly.
    if (entry == manifest.clips.end() || entry->second.fingerprint != fingerprint) return std::nullopt;
    return entry->second;
}

bool isRenderCurrent(const ProjectFolder& project, const std::string& clipID) {
    try {
        // Any failure to load or fingerprint the clip counts as not current.
        return ProjectFolder::isSafeClipID(clipID) &&
               currentRender(project, clipID, RenderInputs::load(project, clipID).fingerprint()).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

void setClipStatus(const ProjectFolder& project, const std::string& clipID, ClipStatus status) {
    const auto file = project.clipsFile();
    // The read, change and write all happen while the lock is held; a missing clip, or one already
    // in this status, causes no write.
    FileLock::with(file, [&] {
        ClipPlan plan = VantrelJSON::read<ClipPlan>(file);
        std::optional<Clip> clip = plan.clip(clipID);
        if (!clip || clip->status == status) return;
        clip->status = status;
        plan.setClip(clipID, std::move(*clip));
        VantrelJSON::write(plan, file);
    });
}

} // namespace vantrel
