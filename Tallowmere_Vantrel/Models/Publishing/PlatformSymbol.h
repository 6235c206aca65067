#pragma once
// The symbol shown for a social platform wherever the application names one
// (account chips, calendar events, the slot editor's account rows).

#include "Model/Platform.h"

#include <QString>

namespace vantrel {

// "play.rectangle" for YouTube, "music.note" for TikTok, ...
QString symbolName(Platform platform);

} // namespace vantrel
