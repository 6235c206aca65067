// Apart from the renderer's own file: the engine's front program asks for
// this folder, and linking it from there must not pull the whole renderer
// (and every media library) into the program.

#include "Project/StandardFolders.h"
#include "Render/ClipRenderRun.h"

namespace vantrel {

std::filesystem::path ClipRenderer::brandFolder() { return StandardFolders::applicationSupport() / "Brand"; }

} // namespace vantrel
