#include "deferred_wav_player.h"

#include <dlfcn.h>

namespace quillow {

namespace {

using CreatePlayer = WavPlayer* (*)();

}  // namespace

DeferredWavPlayer::DeferredWavPlayer(std::filesystem::path module) : m_module(std::move(module))
{
}

DeferredWavPlayer::~DeferredWavPlayer()
{
    // The player's code lives in the module, which stays loaded until the
    // process ends, so the player can always be destroyed here.
    m_player.reset();
}

WavPlayer* DeferredWavPlayer::player()
{
    if (m_tried)
        return m_player.get();
    m_tried = true;
    // The module is loaded by the bytes of its name, which need not be
    // valid text in any encoding. A name without a folder would make the
    // loader search the system's library folders; it means the current one.
    const std::filesystem::path module = m_module.has_parent_path() ? m_module : "." / m_module;
    m_library = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        return nullptr;
    const auto create = reinterpret_cast<CreatePlayer>(::dlsym(m_library, "quillow_create_wav_player"));
    if (!create)
        return nullptr;
    m_player.reset(create());
    if (m_player)
        m_player->setLateErrorHandler([this] { reportLateError(); });
    return m_player.get();
}

void DeferredWavPlayer::stopCurrent()
{
    // Nothing can be playing before the module is loaded.
    if (m_player)
        m_player->stopCurrent();
}

bool DeferredWavPlayer::start(const std::filesystem::path& wav)
{
    WavPlayer* real = player();
    return real && real->start(wav);
}

void DeferredWavPlayer::preload(const std::filesystem::path& wav)
{
    if (WavPlayer* real = player())
        real->preload(wav);
}

}  // namespace quillow
