/*
 * Applies one edit to a ClipPlan the caller has just loaded, changing it in place. madeClip builds
 * a hand-made clip from the transcript's words, while the others adjust status, style or a single
 * clip.
 */
#include "Pipeline/ClipEdits.h"

#include "Model/TextRules.h"

#include <QString>
#include <QStringList>

namespace vantrel::ClipEdits {

void replace(ClipPlan& stored, const Clip& edited) {
    Clip clip = edited;
    const auto before = stored.clip(edited.id);
    // The edited clip's own status is ignored. A clip no longer in the stored plan starts as
    // planned.
    clip.status = before ? before->status : ClipStatus::planned;
    stored.setClip(edited.id, std::move(clip));
}

std::string madeHook(std::string_view firstWords) {
    // Characters as the user sees them: an emoji or an accented letter is never split.
    return firstCharacters(firstWords, 60);
}

Clip madeClip(const ClipPlan& stored, const Transcript& transcript, const std::optional<ProjectInfo>& info,
              double start, double end) {
    Clip clip;
    clip.id = stored.nextClipID();
    clip.start = transcript.snapStart(start);
    clip.end = transcript.snapEnd(end);
    QStringList words;
    for (const auto& word : transcript.wordsIn(TimeSpan{clip.start, clip.end})) {
        // At most eight words are taken. madeHook then cuts their joined text to 60 characters.
        if (words.size() == 8) break;
        words << QString::fromStdString(word.text);
    }
    clip.hook = madeHook(words.join(QLatin1Char(' ')).toStdString());
    clip.reason = "Made by you on the timeline";
    // Without project info the clip keeps Clip's default aspect.
    if (info) clip.aspect = info->plan.aspect;
    clip.status = ClipStatus::planned;
    return clip;
}

bool markRendersStale(ClipPlan& stored) {
    bool changed = false;
    for (Clip& clip : stored.clips)
        if (clip.status == ClipStatus::rendered) {
            clip.status = ClipStatus::planned;
            changed = true;
        }
    return changed;
}

void resetForStyle(ClipPlan& stored, const std::string& presetID, bool keepClipStyles) {
    stored.preset = presetID;
    for (Clip& clip : stored.clips) {
        // Keeping styles leaves each clip's patch, but every status still returns to planned.
        if (!keepClipStyles) clip.style.reset();
        clip.status = ClipStatus::planned;
    }
}

} // namespace vantrel::ClipEdits
