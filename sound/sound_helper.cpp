// quillow-sound, the game's sound helper: it plays the WAV files the game
// asks for on the PulseAudio server, in a process of its own.
//
// Why a process of its own: Qt Multimedia 6.4 keeps one PulseAudio
// connection for the whole process, driven by libpulse's own mainloop
// thread, and frees it from a C++ exit handler on the main thread while that
// thread still dispatches its events, without stopping it or taking its
// lock. Whatever thread played the sounds, every exit after a sound could
// then abort in libpulse ("operation_unlink", "pa_pdispatch_run",
// "cleanup_time_events", "pa_fdsem_post") or crash; with libcanberra the
// same connection lives in the caller's process as well, and a hung server
// holds the caller for 30 s. Here nothing but this helper ever touches
// libpulse, the game never waits for it, and when it dies or hangs the game
// only loses its sound.
//
// The helper is one thread around one pa_mainloop, which also watches the
// game's requests on standard input: no libpulse object is ever touched
// from a second thread. The protocol is in helper_protocol.h. The helper
// ends when the game closes its end of the socket, and with the game.
#include <pulse/pulseaudio.h>

#include <sys/prctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/regular_file.h"
#include "sound/helper_protocol.h"
#include "sound/wav_file.h"

namespace quillow {
namespace {

constexpr int kRequests = 0;  // the game's socket is the standard input

struct Sound {
    pa_sample_spec pcm{};  // the samples' format, rate and channels
    std::string samples;
};

// The sample format of a layout that readWavLayout accepted.
pa_sample_format_t sampleFormat(const WavLayout& layout)
{
    switch (layout.bitsPerSample) {
    case 8: return PA_SAMPLE_U8;
    case 16: return PA_SAMPLE_S16LE;
    case 24: return PA_SAMPLE_S24LE;
    default: return PA_SAMPLE_S32LE;
    }
}

class Helper {
public:
    Helper() : m_loop(pa_mainloop_new()) {}
    ~Helper()
    {
        endPlay(helper::kBegun);
        dropContext();
        pa_mainloop_free(m_loop);
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    int run()
    {
        pa_mainloop_api* api = pa_mainloop_get_api(m_loop);
        api->io_new(
            api, kRequests, static_cast<pa_io_event_flags_t>(PA_IO_EVENT_INPUT | PA_IO_EVENT_HANGUP),
            [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
                static_cast<Helper*>(self)->readRequests();
            },
            this);
        int status = 0;
        pa_mainloop_run(m_loop, &status);
        return status;
    }

private:
    // The sound asked for last, from the request until it has played out,
    // failed, or was ended.
    struct Play {
        std::uint32_t start = 0;
        const Sound* sound = nullptr;
        pa_stream* stream = nullptr;
        pa_operation* drain = nullptr;
        std::size_t written = 0;
        bool answered = false;
    };

    void quit() { pa_mainloop_quit(m_loop, 0); }

    void readRequests()
    {
        const auto received = helper::receiveWaiting(kRequests, [this](const helper::Message& message) {
            handle(message);
            return true;
        });
        // The game has gone, or closed its end: so does the helper.
        if (received == helper::Received::PeerGone)
            quit();
    }

    void handle(const helper::Message& message)
    {
        switch (message.kind) {
        case helper::kPreload:
            sound(message.path);
            connect();
            break;
        case helper::kPlay: play(message.start, message.path); break;
        case helper::kStop: endPlay(helper::kBegun); break;
        default: break;
        }
    }

    void play(std::uint32_t start, const std::string& path)
    {
        // A sound ended before it began did not fail.
        endPlay(helper::kBegun);
        const Sound* wanted = sound(path);
        if (!wanted) {
            answer(helper::kFailed, start);
            return;
        }
        m_play = Play{start, wanted};
        if (!connect())
            endPlay(helper::kFailed);
        else if (pa_context_get_state(m_context) == PA_CONTEXT_READY)
            startStream();
        // Otherwise the stream starts once the server has answered.
    }

    // The sound of `path`, read on the first request for it and kept; null
    // when the file is not a playable WAV file now (a later request tries
    // again).
    const Sound* sound(const std::string& path)
    {
        if (const auto found = m_sounds.find(path); found != m_sounds.end())
            return &found->second;
        const RegularFile file{std::filesystem::path(path)};
        const auto layout = readWavLayout(file);
        if (!layout)
            return nullptr;
        Sound made;
        made.pcm.format = sampleFormat(*layout);
        made.pcm.rate = layout->rate;
        made.pcm.channels = static_cast<std::uint8_t>(layout->channels);
        made.samples.resize(layout->dataLength);
        if (!pa_sample_spec_valid(&made.pcm) ||
            !file.readAt(layout->dataOffset, made.samples.data(), made.samples.size()))
            return nullptr;
        return &m_sounds.emplace(path, std::move(made)).first->second;
    }

    // Makes the connection to the server when there is none; false when
    // it cannot even be begun. It is ready once the state callback says so.
    bool connect()
    {
        if (m_context)
            return true;
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Quillow");
        if (!m_context)
            return false;
        pa_context_set_state_callback(
            m_context, [](pa_context* context, void* self) { static_cast<Helper*>(self)->onContextState(context); },
            this);
        // Without a server to try, the connection fails inside this call,
        // and the state callback has dropped it by the time it returns.
        // The helper never starts a server of its own: libpulse would run
        // whatever program a client.conf (or PULSE_CLIENTCONFIG) names.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            dropContext();
        return m_context != nullptr;
    }

    void dropContext()
    {
        if (!m_context)
            return;
        pa_context* context = std::exchange(m_context, nullptr);
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }

    void onContextState(pa_context* context)
    {
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            answerWaiting(helper::kEnded);
            if (m_play && !m_play->stream)
                startStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // The server is gone or refused us: what plays fails, and the
            // next request connects afresh.
            answerWaiting(helper::kFailed);
            endPlay(helper::kFailed);
            dropContext();
            break;
        default: break;
        }
    }

    void startStream()
    {
        pa_stream* stream = pa_stream_new(m_context, "Quillow", &m_play->sound->pcm, nullptr);
        if (!stream) {
            endPlay(helper::kFailed);
            return;
        }
        m_play->stream = stream;
        pa_stream_set_state_callback(
            stream, [](pa_stream*, void* self) { static_cast<Helper*>(self)->onStreamState(); }, this);
        pa_stream_set_write_callback(
            stream, [](pa_stream*, std::size_t length, void* self) { static_cast<Helper*>(self)->write(length); },
            this);
        // Called when the server starts playing: once the buffer is full, or
        // when the drain asks for a short sound.
        pa_stream_set_started_callback(
            stream, [](pa_stream*, void* self) { static_cast<Helper*>(self)->onStarted(); }, this);
        if (pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
            endPlay(helper::kFailed);
    }

    void onStreamState()
    {
        if (pa_stream_get_state(m_play->stream) == PA_STREAM_FAILED)
            endPlay(helper::kFailed);
    }

    void write(std::size_t length)
    {
        const std::string& samples = m_play->sound->samples;
        const std::size_t part = std::min(length, samples.size() - m_play->written);
        if (part > 0 &&
            pa_stream_write(m_play->stream, samples.data() + m_play->written, part, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            endPlay(helper::kFailed);
            return;
        }
        m_play->written += part;
        if (m_play->written < samples.size() || m_play->drain)
            return;
        // All of it is with the server: play it out, then let the stream go,
        // so that no idle stream keeps the output awake.
        m_play->drain = pa_stream_drain(
            m_play->stream, [](pa_stream*, int, void* self) { static_cast<Helper*>(self)->onDrained(); }, this);
    }

    void onDrained()
    {
        // libpulse holds the operation while it calls back.
        pa_operation_unref(std::exchange(m_play->drain, nullptr));
        endPlay(helper::kBegun);
    }

    void onStarted()
    {
        if (!m_play->answered) {
            m_play->answered = true;
            answer(helper::kBegun, m_play->start);
        }
    }

    // Ends the sound asked for last, if any: its output goes at once.
    // `unanswered` is kFailed when it ends by a failure, kBegun otherwise. A
    // start not yet answered is answered failed, or ended; one that has
    // begun playing is reported broken or ended.
    void endPlay(char unanswered)
    {
        if (!m_play)
            return;
        Play ending = *m_play;
        m_play.reset();
        if (ending.drain) {
            pa_operation_cancel(ending.drain);
            pa_operation_unref(ending.drain);
        }
        if (ending.stream) {
            pa_stream_set_state_callback(ending.stream, nullptr, nullptr);
            pa_stream_set_write_callback(ending.stream, nullptr, nullptr);
            pa_stream_set_started_callback(ending.stream, nullptr, nullptr);
            pa_stream_disconnect(ending.stream);
            pa_stream_unref(ending.stream);
        }
        if (ending.answered) {
            answer(unanswered == helper::kFailed ? helper::kBroke : helper::kEnded, ending.start);
        } else if (unanswered == helper::kBegun && !ending.stream) {
            // Ended while the server had not answered yet: whether it
            // failed is known once the server answers, or does not.
            m_waitingForServer.push_back(ending.start);
        } else {
            answer(unanswered == helper::kFailed ? helper::kFailed : helper::kEnded, ending.start);
        }
    }

    // Answers the starts ended while the server had not answered yet.
    void answerWaiting(char kind)
    {
        for (const std::uint32_t start : std::exchange(m_waitingForServer, {}))
            answer(kind, start);
    }

    void answer(char kind, std::uint32_t start)
    {
        const std::string bytes = helper::encode(kind, start);
        if (::send(kRequests, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN)
            quit();
    }

    pa_mainloop* m_loop;
    pa_context* m_context = nullptr;
    std::map<std::string, Sound> m_sounds;
    std::optional<Play> m_play;
    std::vector<std::uint32_t> m_waitingForServer;
};

}  // namespace
}  // namespace quillow

int main()
{
    // Should the game die without closing its end, the helper goes too.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGPIPE, SIG_IGN);
    int type = 0;
    socklen_t length = sizeof type;
    if (::getsockopt(quillow::kRequests, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET) {
        std::fputs("quillow-sound: the game starts this helper itself; it is not run by hand\n", stderr);
        return 2;
    }
    quillow::Helper helper;
    return helper.run();
}
