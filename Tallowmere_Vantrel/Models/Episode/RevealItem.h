#pragma once
// Shows a file or folder selected in the desktop's file manager, without
// waiting: the asking object lives until the answer comes.

#include <QString>

namespace vantrel {

void revealInFileManager(const QString& path);

} // namespace vantrel
