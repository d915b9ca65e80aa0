// File permissions as a user meets them: a test run as root would open any node whatever
// its mode, so while this object lives the process drops the two capabilities that override
// file permissions from its effective set (permitted, they come back afterwards). Without
// them, as for any user, a node of mode 0 cannot be opened.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

class TFilePermissionsHold {
  public:
    TFilePermissionsHold() {
        if (capabilities(SYS_capget, FSaved) != 0) throw std::runtime_error("capget failed");
        __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3] = {FSaved[0], FSaved[1]};
        reduced[0].effective &= ~(1U << CAP_DAC_OVERRIDE | 1U << CAP_DAC_READ_SEARCH);
        if (capabilities(SYS_capset, reduced) != 0) throw std::runtime_error("capset failed");
    }
    ~TFilePermissionsHold() { capabilities(SYS_capset, FSaved); }
    TFilePermissionsHold(const TFilePermissionsHold&) = delete;
    TFilePermissionsHold& operator=(const TFilePermissionsHold&) = delete;

  private:
    static long capabilities(long call, __user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(call, &header, data);
    }

    __user_cap_data_struct FSaved[_LINUX_CAPABILITY_U32S_3] = {};
};
