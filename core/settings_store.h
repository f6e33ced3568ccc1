#pragma once

#include <cstdint>

#include "core/categories.h"

namespace quillow {

// The two settings kept from one run to the next, as stored: either can
// hold any number the settings file gave.
struct SavedSettings {
    CategoryId category = 0;
    std::int16_t sound = 0;
};

// Where the saved settings live. The game's flow reads them once at
// startup and writes them when the player confirms Exit; the settings
// layer supplies the real store, tests supply their own.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The saved settings; 0 for each one not saved. A store that finds a
    // value it cannot use may end the program through its notices, and then
    // returns nothing.
    virtual SavedSettings load() = 0;

    // Saves both settings. A failure is the store's own to report; the
    // flow goes on as if they were saved.
    virtual void save(const SavedSettings& settings) = 0;
};

}  // namespace quillow
