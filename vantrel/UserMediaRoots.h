#pragma once
// Where an episode's B-roll, logo and bumpers may come from besides the
// episode folder itself.

#include "Model/ClipRecords.h"

namespace vantrel::engine {

// The user's B-roll folder (VANTREL_BROLL_FOLDER, else the default one) and
// the application's Brand folder.
MediaRoots userMediaRoots();

} // namespace vantrel::engine
