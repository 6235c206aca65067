/*
 * Lists the user's B-roll folder and the Brand folder as extra media roots.
 */
#include "UserMediaRoots.h"

#include "Project/StandardFolders.h"
#include "Render/ClipRenderRun.h"

namespace vantrel::engine {

MediaRoots userMediaRoots() { return {StandardFolders::brollFolder(), ClipRenderer::brandFolder()}; }

} // namespace vantrel::engine
