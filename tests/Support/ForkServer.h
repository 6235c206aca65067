#pragma once
// The test program's side of the fork server (ForkProtocol.h says why).

namespace vantrel::test {

struct ProgramArguments {
    int argc;
    char** argv;
};

// Call first thing in main. Started by the launcher as a server, the program
// serves until it has been idle a while and then exits; this returns only in
// each forked child, with that test's arguments, streams, folder and
// environment in place. Otherwise it returns the arguments it was given.
ProgramArguments serveForksWhenAsked(int argc, char** argv);

// Ends a test program once its tests ran: the leak check, then out without
// tearing down the program's statics one by one (under the address checker
// that costs more than a short test itself). Never returns.
[[noreturn]] int endTestProgram(int status);

} // namespace vantrel::test
