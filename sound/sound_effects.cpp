#include "sound_effects.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quillow {

namespace {

// The files of a cue, in the program folder. A cue with several files plays
// one of them, drawn at random.
struct CueFiles {
    SoundCue cue;
    std::vector<std::string_view> files;
};

// Every sound of the game: adding a cue means a row here and its file.
const std::vector<CueFiles>& soundTable()
{
    static const std::vector<CueFiles> table{
        {SoundCue::Lost, {"Nwin2.WAV"}},
        {SoundCue::Win, {"Ywin1.WAV", "Ywin2.WAV"}},
        {SoundCue::End, {"End.WAV"}},
    };
    return table;
}

const CueFiles* findCue(SoundCue cue)
{
    const auto& table = soundTable();
    const auto found = std::find_if(table.begin(), table.end(), [cue](const CueFiles& row) { return row.cue == cue; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

SoundEffects::SoundEffects(WavPlayer& player, RandomSource& random, std::filesystem::path programFolder)
    : m_player(player), m_random(random), m_programFolder(std::move(programFolder))
{
    m_player.setLateErrorHandler([this](WavPlayer::PlayId play) { onFailure(play); });
}

SoundEffects::~SoundEffects()
{
    m_player.setLateErrorHandler({});
}

void SoundEffects::setFailureHandler(std::function<void(WavPlayer::PlayId)> handler)
{
    m_failureHandler = std::move(handler);
}

void SoundEffects::play(SoundCue cue, WavPlayer::PlayId play)
{
    const CueFiles* row = findCue(cue);
    if (!m_enabled || !row || row->files.empty())
        return;
    std::size_t pick = 0;
    if (row->files.size() > 1) {
        const float r = m_random.next();
        // Scaling by two is exact, so for the win the largest float below
        // 0.5 still picks the first file (2r + 1 computed in single
        // precision would round it up to the second). The bound keeps a
        // product rounded up to the count, possible for other counts, inside
        // the list.
        const auto count = row->files.size();
        pick = std::min(count - 1, static_cast<std::size_t>(r * static_cast<float>(count)));
    }
    start(row->files[pick], play);
}

void SoundEffects::warmUp()
{
    if (!m_enabled)
        return;
    for (const CueFiles& row : soundTable())
        for (const std::string_view file : row.files)
            m_player.preload(m_programFolder / file);
}

void SoundEffects::start(std::string_view file, WavPlayer::PlayId play)
{
    m_player.stopCurrent();
    if (!m_player.start(m_programFolder / file, play))
        onFailure(play);
}

void SoundEffects::onFailure(WavPlayer::PlayId play)
{
    if (m_failureHandler)
        m_failureHandler(play);
}

}  // namespace quillow
