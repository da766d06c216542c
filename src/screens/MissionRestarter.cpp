/*
 * Keeps one program-wide pointer, not owned, null until SetCurrent installs a restarter.
 */
#include "screens/MissionRestarter.h"

namespace {
MissionRestarter* current = nullptr;
}  // namespace

MissionRestarter* MissionRestarter::Current() { return current; }

void MissionRestarter::SetCurrent(MissionRestarter* restarter) { current = restarter; }
