#pragma once

#include <QtGlobal>
#include <unistd.h>

namespace tarnvik::ui::test {

// Root reads and writes whatever the permission bits say; while this lives,
// a test run by root that asks for it acts as the user nobody, so that the
// bits hold.
class AsNobody {
public:
    explicit AsNobody(bool wanted) {
        if (wanted && ::geteuid() == 0)
            switched_ = bitsHold_ = ::seteuid(65534) == 0;
    }
    ~AsNobody() {
        if (switched_ && ::seteuid(0) != 0)
            qFatal("cannot act as root again");
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

    // Whether the permission bits hold, when they were asked for.
    bool bitsHold() const { return bitsHold_; }

private:
    bool switched_ = false;
    bool bitsHold_ = true;
};

} // namespace tarnvik::ui::test
