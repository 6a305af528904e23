#pragma once
// The sample client the main menu's button adds: the demonstration's answers, dated `today`,
// committed through the store with the one retry rule.
#include "clients/ClientStore.h"
#include "shell/Clock.h"
#include "shell/Screens.h"

namespace vlt {

// Completed once committed; Cancelled when the table is full (said by a beep) or when the
// person gave up on a failed save.
Outcome AddSampleClient(ClientStore& store, Screens& screens, CivilDate today);

}  // namespace vlt
