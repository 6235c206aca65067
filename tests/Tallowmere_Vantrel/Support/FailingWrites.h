#pragma once
// While one of these lives, every write that grows a regular file in this
// process fails (EFBIG), even for root, whose permissions a read-only folder
// would not stop. Saves then fail the way a full disk makes them fail, and
// what was on disk stays. Keep it to the few events of one user action:
// background threads writing meanwhile fail too.
#include <sys/resource.h>

#include <csignal>

namespace vantrel::test {

class FailingWrites {
public:
    FailingWrites() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN); // else the write kills the process
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FailingWrites() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    rlimit saved_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

} // namespace vantrel::test
