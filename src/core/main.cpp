// main.cpp: the zyp command: the run time's start-up runs the interpreter on the emulated PC.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pc_services.h"
#include "zyp.h"

int main(int argc, char** argv) {
    // A closed standard descriptor would be handed to the first file opened, and the
    // program's own texts would land inside an output: each gets /dev/null instead.
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (null >= 0 && null != fd) dup2(null, fd), close(null);
        }
    // Writes fail with an error instead of ending the program, before anything is written: a
    // closed pipe (EPIPE) or a file size limit (EFBIG) is reported and the other outputs kept.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return dos_start(argc, argv, zyp_main, zyp_reset);
}
