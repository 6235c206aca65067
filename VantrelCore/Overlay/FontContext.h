#pragma once
// The Pango context of the calling thread, over the current font set. Pango
// font maps are not shared between threads, so each thread keeps its own.

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace vantrel::FontContext {

// Unhinted metrics and positions, so sizes scale exactly with the frame.
PangoContext* current();
PangoFontMap* fontMap();

} // namespace vantrel::FontContext
