#pragma once
// What an engine needs before it loads QML that uses the kit: the Inter
// files registered for the process and the module's import path, so that
// `import Vantrel` finds the module in the resources.

class QQmlEngine;

namespace vantrel {

// Call at start-up on every engine before its first load.
void prepareKit(QQmlEngine& engine);

} // namespace vantrel
