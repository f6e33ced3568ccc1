#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <sys/socket.h>
#include <sys/types.h>

namespace quillow::helper {

// What the game and its sound helper say to each other: one message a
// packet on a SOCK_SEQPACKET socket, the helper's standard input. A
// message is one letter, the number of a start (4 bytes in this machine's
// order), then for a request the path of a WAV file as its own bytes.
//
// Requests, game to helper:
inline constexpr char kPreload = 'L';  // read the file and connect to the sound server
inline constexpr char kPlay = 'P';     // end the sound now playing, then play the file
inline constexpr char kStop = 'S';     // end the sound now playing
// Answers, helper to game, each naming the start it is about:
inline constexpr char kBegun = 'B';   // the sound began playing
inline constexpr char kFailed = 'F';  // the sound cannot be played
inline constexpr char kBroke = 'E';   // the sound began, then its output failed
// The sound played out, or a stop or the next play ended it (before it
// began or after): it did not fail.
inline constexpr char kEnded = 'D';

// The longest message: a letter, a number and a path of PATH_MAX bytes.
inline constexpr std::size_t kMaxMessage = 1 + 4 + 4096;

struct Message {
    char kind = 0;
    std::uint32_t start = 0;
    std::string path;
};

inline std::string encode(char kind, std::uint32_t start, std::string_view path = {})
{
    std::string bytes(1 + sizeof start, kind);
    std::memcpy(bytes.data() + 1, &start, sizeof start);
    bytes.append(path);
    return bytes;
}

// The message in `bytes`, or nothing when it is too short to be one.
inline std::optional<Message> decode(std::string_view bytes)
{
    Message message;
    if (bytes.size() < 1 + sizeof message.start)
        return std::nullopt;
    message.kind = bytes[0];
    std::memcpy(&message.start, bytes.data() + 1, sizeof message.start);
    message.path = bytes.substr(1 + sizeof message.start);
    return message;
}

// What receiveWaiting found.
enum class Received {
    AllRead,   // no message is left waiting (or `handle` asked to stop)
    PeerGone,  // the other end has closed its end, or the socket failed
};

// Reads the messages waiting on `socket` without blocking and hands each
// one to `handle`, a function of a Message that returns whether to read on
// (it may close the socket, and then returns false). A packet too short to
// be a message is skipped; an interrupted read is retried.
template <typename Handle>
Received receiveWaiting(int socket, Handle&& handle)
{
    char bytes[kMaxMessage];
    for (;;) {
        const ssize_t got = ::recv(socket, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Received::AllRead;
        if (got <= 0)
            return Received::PeerGone;
        if (const auto message = decode({bytes, static_cast<std::size_t>(got)}))
            if (!handle(*message))
                return Received::AllRead;
    }
}

}  // namespace quillow::helper
