#pragma once

#include <QtGlobal>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace tarnvik::ui::test {

// Root reads and writes whatever the permission bits say; while this lives,
// a test run by root that asks for it acts as the user nobody, so that the
// bits hold. Windows has no such bits: there they never hold.
class AsNobody {
public:
#ifdef _WIN32
    explicit AsNobody(bool wanted) : bitsHold_(!wanted) {}
#else
    explicit AsNobody(bool wanted) {
        if (wanted && ::geteuid() == 0)
            switched_ = bitsHold_ = ::seteuid(65534) == 0;
    }
#endif
    ~AsNobody() {
#ifndef _WIN32
        if (switched_ && ::seteuid(0) != 0)
            qFatal("cannot act as root again");
#endif
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

    // Whether the permission bits hold, when they were asked for.
    bool bitsHold() const {
        return bitsHold_;
    }

private:
    bool switched_ = false;
    bool bitsHold_ = true;
};

} // namespace tarnvik::ui::test
