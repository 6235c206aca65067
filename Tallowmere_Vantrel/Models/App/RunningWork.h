#pragma once
// What is still running in this process, and what that means when the window
// closes or the user quits: closing with work running hides the window and
// the work carries on; Quit asks first, naming the work it would cut off.

#include <QString>

namespace vantrel {

struct RunningWork {
    int imports = 0;        // videos still being copied into new episodes
    int downloads = 0;      // link imports looking up, fetching or merging
    int sends = 0;          // sends of scheduled clips
    int transcriptions = 0;
    int analyses = 0;       // whole-episode and clip-span analysis
    int agentRuns = 0;
    int renders = 0;        // clips waiting or rendering
    int exports = 0;
    bool operator==(const RunningWork&) const = default;
};

bool anyWorkRunning(const RunningWork& work);

// The question Quit asks before it ends the process: "import" while a video
// is copied in (the episode isn't made), else "send" while clips are sent (an
// upload may or may not reach the service), else "work" for anything else
// running, else none ("").
QString quitQuestion(const RunningWork& work);

} // namespace vantrel
