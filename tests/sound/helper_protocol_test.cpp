/*
 * Sends encoded packets into one end of a real Unix socket pair and drains the other through
 * receiveWaiting, turning each message into a line of text that can be compared. The tests cover a
 * malformed packet between good ones, a handler that stops early and a peer that closes with a
 * message still queued. Everything runs in one thread, so a message must be sent before the read
 * that expects it.
 */
#include "sound/helper_protocol.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace quillow::helper {
namespace {

// Two ends of the socket the game and its helper talk over.
class HelperSocket : public ::testing::Test {
protected:
    // SOCK_SEQPACKET keeps packet boundaries, so one send arrives as one message.
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0); }
    void TearDown() override
    {
        for (const int end : ends)
            if (end >= 0)
                ::close(end);
    }

    void send(const std::string& bytes)
    {
        ASSERT_EQ(::send(ends[1], bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    }

    void closePeer()
    {
        ::close(ends[1]);
        // Keeps TearDown from closing the same descriptor number twice.
        ends[1] = -1;
    }

    // Reads what waits, as "kind start path" per message.
    Received read(std::vector<std::string>& got, std::size_t stopAfter = 100)
    {
        return receiveWaiting(ends[0], [&](const Message& message) {
            got.push_back(std::string(1, message.kind) + " " + std::to_string(message.start) + " " + message.path);
            return got.size() < stopAfter;
        });
    }

    int ends[2] = {-1, -1};
};

TEST_F(HelperSocket, readsEveryWaitingMessageAndSkipsAShortPacket)
{
    send(encode(kPlay, 7, "/opt/quillow/End.WAV"));
    send("P12");  // shorter than a letter and a number
    send(encode(kStop, 8));
    std::vector<std::string> got;
    EXPECT_EQ(read(got), Received::AllRead);
    EXPECT_EQ(got, (std::vector<std::string>{"P 7 /opt/quillow/End.WAV", "S 8 "}));
    // Nothing waits: it returns at once.
    EXPECT_EQ(read(got), Received::AllRead);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(HelperSocket, stopsWhenTheHandlerSaysSoAndLeavesTheRestWaiting)
{
    send(encode(kBegun, 1));
    send(encode(kEnded, 1));
    std::vector<std::string> got;
    // AllRead also answers an early stop, so it does not prove that the queue is empty.
    EXPECT_EQ(read(got, 1), Received::AllRead);
    EXPECT_EQ(got, std::vector<std::string>{"B 1 "});
    EXPECT_EQ(read(got), Received::AllRead);
    EXPECT_EQ(got, (std::vector<std::string>{"B 1 ", "D 1 "}));
}

TEST_F(HelperSocket, aClosedPeerIsToldAfterItsLastMessages)
{
    send(encode(kFailed, 3));
    closePeer();
    std::vector<std::string> got;
    // Closing does not discard the queued packet: it is handed over first.
    EXPECT_EQ(read(got), Received::PeerGone);
    EXPECT_EQ(got, std::vector<std::string>{"F 3 "});
}

}  // namespace
}  // namespace quillow::helper
