#pragma once
// A preset's look on a sample picture: a head and shoulders on a dark
// backdrop with the preset's hook line and a caption drawn over it by the
// same overlay drawing the renders use. "image://looksample/<preset id>".

#include "Model/Preset.h"

#include <QImage>
#include <QQuickImageProvider>

namespace vantrel {

// The hook line every sample shows.
inline constexpr const char* sampleHookLine = "Life didn't humble you, you just didn't do enough";

// The sample picture at a 9:16 size of the given width, its corners rounded
// by the given share of the width (transparent outside).
QImage lookSample(const Preset& preset, int width, double cornerShare = 0);

class LookSampleProvider : public QQuickImageProvider {
public:
    LookSampleProvider();
    // "<preset id>/<corner share>"; unknown ids draw the picture alone.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace vantrel
