#pragma once

#include <vector>

#include "core/settings_store.h"

namespace quillow::testing {

// Saved settings held in memory: load gives `saved` and counts the loads;
// each save is recorded and becomes what the next load gives.
class FakeSettingsStore final : public SettingsStore {
public:
    SavedSettings saved;
    int loads = 0;
    std::vector<SavedSettings> saves;

    SavedSettings load() override
    {
        ++loads;
        return saved;
    }

    void save(const SavedSettings& settings) override
    {
        saves.push_back(settings);
        saved = settings;
    }
};

}  // namespace quillow::testing
