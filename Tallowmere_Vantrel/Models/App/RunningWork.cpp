#include "App/RunningWork.h"

namespace vantrel {

// Work counts as running when any counter is above zero.
bool anyWorkRunning(const RunningWork& work) {
    return work.imports > 0 || work.downloads > 0 || work.sends > 0 || work.transcriptions > 0 ||
           work.analyses > 0 || work.agentRuns > 0 || work.renders > 0 || work.exports > 0;
}

// Imports outrank sends, which outrank any other running work.
QString quitQuestion(const RunningWork& work) {
    if (work.imports > 0) return QStringLiteral("import");
    if (work.sends > 0) return QStringLiteral("send");
    if (anyWorkRunning(work)) return QStringLiteral("work");
    return {};
}

} // namespace vantrel
