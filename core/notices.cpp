#include "notices.h"

namespace quillow {

void reportBadFile(Notices& notices, const std::string& fileName)
{
    notices.Beep();
    notices.MsgBox("File is missing or corrupted!", MB_OK | MB_ICONSTOP, fileName);
}

}  // namespace quillow
