// What counts as work still running, and which question Quit asks for it.

#include "App/RunningWork.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(RunningWork, AnyKindKeepsTheApplicationAndQuitNamesWhatItCutsOff) {
    struct Case {
        const char* name;
        RunningWork work;
        bool running;
        QString question;
    };
    const Case cases[] = {
        {"nothing", {}, false, ""},
        {"an import", {.imports = 1}, true, "import"},
        {"a link download", {.downloads = 1}, true, "work"},
        {"a send", {.sends = 1}, true, "send"},
        {"a transcription", {.transcriptions = 1}, true, "work"},
        {"an analysis", {.analyses = 2}, true, "work"},
        {"an agent run", {.agentRuns = 1}, true, "work"},
        {"renders", {.renders = 3}, true, "work"},
        {"an export", {.exports = 1}, true, "work"},
        // An import is asked about first: its episode isn't made if cut off.
        {"an import and a send", {.imports = 1, .sends = 1}, true, "import"},
        {"a send and renders", {.sends = 1, .renders = 2}, true, "send"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(anyWorkRunning(c.work), c.running) << c.name;
        EXPECT_EQ(quitQuestion(c.work), c.question) << c.name;
    }
}
