#pragma once
// Face analysers whose faces a test scripts. They search nothing, so they read
// no models: the landmark model alone is about 100 MB, which every forked test
// would otherwise read under the sanitizers.

#include "Analysis/FaceAnalyzer.h"

#include <vector>

namespace vantrel::test {

class ScriptedFaceAnalyzer : public FaceAnalyzer {
public:
    void loadModels() const override {}
};

// The real screen test, and no face anywhere.
class NoFaces : public ScriptedFaceAnalyzer {
public:
    std::vector<FaceSample> faces(const AnalysisFrame&) const override { return {}; }
};

} // namespace vantrel::test
