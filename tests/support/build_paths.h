#pragma once

// Files and folders of this build that tests use. A test program that needs
// them gets them from a small source file the build writes into its build
// folder (quillow_build_paths in tests/CMakeLists.txt), so that no other unit
// holds a path of the clone: those units compile the same in every clone, and
// a compiler cache shared by clones serves them.
namespace quillow::testing::build_paths {

extern const char* const kSoundsDir;    // data/sounds of the sources
extern const char* const kSoundHelper;  // the built quillow-sound
extern const char* const kProgramDir;   // the program folder of the build
extern const char* const kWordsTool;    // the built quillow-words
extern const char* const kWordLists;    // data/words of the sources

}  // namespace quillow::testing::build_paths
