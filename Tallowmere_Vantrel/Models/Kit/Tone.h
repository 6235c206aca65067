#pragma once
// The tones of status chips and dots; each control maps a tone to `Theme`
// colours.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

// A namespace of its own so that QML reads the cases as `Tone.Working`.
namespace Tones {
Q_NAMESPACE
QML_NAMED_ELEMENT(Tone)

enum class Tone { Neutral, Ready, Scheduled, Working, Waiting, Limit, Error };
Q_ENUM_NS(Tone)

} // namespace Tones

using Tones::Tone;

} // namespace vantrel
