#pragma once
// Sets the process-wide loopback-only switch for one scope and puts back what
// was there before, however the scope is left: a test that changes it must
// not decide which addresses the tests after it may use.

#include "Net/AddressRules.h"

namespace vantrel::test {

class ScopedLoopbackOnly {
public:
    explicit ScopedLoopbackOnly(bool on) : before_(net::isLoopbackOnly()) { net::setLoopbackOnly(on); }
    ~ScopedLoopbackOnly() { net::setLoopbackOnly(before_); }
    ScopedLoopbackOnly(const ScopedLoopbackOnly&) = delete;
    ScopedLoopbackOnly& operator=(const ScopedLoopbackOnly&) = delete;

private:
    bool before_;
};

} // namespace vantrel::test
