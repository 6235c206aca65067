// GoogleTest main for the core and engine test programs: under the fork
// launcher the program stays loaded and each test runs in a forked child.

#include "ForkServer.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const vantrel::test::ProgramArguments test = vantrel::test::serveForksWhenAsked(argc, argv);
    argc = test.argc;
    argv = test.argv;
    ::testing::InitGoogleTest(&argc, argv);
    return vantrel::test::endTestProgram(RUN_ALL_TESTS());
}
