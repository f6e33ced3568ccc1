/*
 * Reports a bad word file but leaves ending the program to callers.
 */
#include "notices.h"

namespace quillow {

void reportBadFile(Notices& notices, const std::string& fileName)
{
    // Comes first because the modal box blocks.
    notices.beep();
    notices.msgBox("File is missing or corrupted!", MB_OK | MB_ICONSTOP, fileName);
}

}  // namespace quillow
