/*
 * Starts bin/vantrel with its standard error piped back and reads that pipe until it closes. The
 * first time the text read so far contains the trigger, it sends the signal. It then reaps the
 * child and records how it ended. If the pipe or the spawn fails, the default StoppedRun comes
 * back with signalled false and exitCode -1.
 */
#include "StoppedRun.h"

#include "TestSupport.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantrel::testing {

StoppedRun runEngineStopped(const std::vector<std::string>& arguments, std::string_view trigger, int signal) {
    StoppedRun run;
    int errPipe[2];
    // A failed pipe returns the default run, so callers asserting signalled will fail.
    if (pipe(errPipe) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // The child closes its copy of the read end, keeping only the write end it uses as standard
    // error.
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    const std::string program = (test::binFolder() / "vantrel").string();
    std::vector<std::string> argumentsWithName{program};
    argumentsWithName.insert(argumentsWithName.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers come from strings kept alive in argumentsWithName until posix_spawn returns.
    // The program path is argv[0].
    for (auto& argument : argumentsWithName) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The engine built with sanitizers would add the font library's
    // process-wide caches to its standard error at exit; leaks are the
    // in-process tests' business.
    std::vector<std::string> environment{"ASAN_OPTIONS=detect_leaks=0"};
    // Any existing ASAN_OPTIONS is dropped so the one set above is the only one the child sees.
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("ASAN_OPTIONS=")) environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end, or read would never see end of file and the loop below
    // would block after the child exits.
    close(errPipe[1]);
    if (spawned != 0) {
        close(errPipe[0]);
        return run;
    }

    char buffer[512];
    for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) {
        run.err.append(buffer, static_cast<size_t>(n));
        // The whole accumulated text is searched, so a trigger split across two reads is still
        // found. The signalled flag limits it to one signal.
        if (!run.signalled && run.err.find(trigger) != std::string::npos) {
            kill(child, signal);
            run.signalled = true;
        }
    }
    close(errPipe[0]);
    int status = 0;
    // Reaps the child. If a signal killed it, WIFEXITED is false and exitCode stays -1.
    waitpid(child, &status, 0);
    run.exited = WIFEXITED(status);
    if (run.exited) run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace vantrel::testing
