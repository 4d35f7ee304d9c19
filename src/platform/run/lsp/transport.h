// transport.h: the protocol's framing on a byte stream, "Content-Length: N" and N bytes of
// JSON each way; memory bounded, and in step again after a header that lies.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t LSP_MAX_MESSAGE = std::size_t(64) << 20;   // a larger body is skipped unread
constexpr std::size_t LSP_MAX_LENGTH = std::size_t(1) << 30;     // a header saying more lies
constexpr std::size_t LSP_MAX_HEADER = 8192;

struct Framed {
    enum Kind { MESSAGE, BAD_HEADER, TOO_LARGE } kind;
    std::string body;   // MESSAGE: the message; otherwise what went wrong
};

class MessageReader {
public:
    // Bytes as they arrive; each message and each framing fault is appended to out.
    void feed(const char* data, std::size_t n, std::vector<Framed>* out);
    // The stream has gone quiet, or ended, with a message unfinished. When the bytes held make
    // a whole message after all (its header said more than it has), or one followed by the next
    // header, they are taken as such; text that holds no header at all is dropped as a fault.
    void stalled(std::vector<Framed>* out);
    // Bytes of an unfinished header or body are held.
    bool holding() const { return !held.empty(); }

private:
    enum State { HEADER, BODY, SKIP };
    void take_header(std::vector<Framed>* out);
    State state = HEADER;
    std::string held;          // the header or the body so far
    std::size_t length = 0;    // BODY: the body's length; SKIP: bytes left to skip
};

// Messages queued for a descriptor that may be slower than the server.
class MessageWriter {
public:
    explicit MessageWriter(int fd) : fd(fd) {}
    void send(const std::string& body);
    // Writes what the descriptor takes without blocking; false when it is gone.
    bool flush();
    std::size_t pending() const { return queued.size() - sent; }

private:
    int fd;
    std::string queued;
    std::size_t sent = 0;
};
