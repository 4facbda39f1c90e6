#pragma once
// Making writes fail without root: a file-size limit (RLIMIT_FSIZE) with
// SIGXFSZ ignored turns every write past the limit into EFBIG, as a full disk
// would, part-way through a record or a file.
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvtest {

// While it lives, no file of this process can grow past `bytes`.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Runs `work` in a forked child under a file-size limit; returns what `work`
// returned (0-255), or -1 when the child did not end normally.
inline int inChildWithLimit(rlim_t bytes, const std::function<int()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        FileSizeLimit limit(bytes);
        ::_exit(work());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace orvtest
