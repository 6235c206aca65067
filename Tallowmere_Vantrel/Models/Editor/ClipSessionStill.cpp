// What an automated run adds to the session: the first preview opening at the
// run's moment (and on the reframe tool), and stills of the preview in place
// of the player.
#include "ClipSession.h"

#include <QPointer>

#include <algorithm>

namespace vantrel {

void ClipSession::openFirstPreview() {
    opened_ = true;
    if (!automated_) return;
    const CutList* cuts = player_.cuts();
    const double start = std::clamp(Automation::openingTime(automated_, environment_), 0.0,
                                    cuts ? cuts->duration() : clip().duration());
    player_.seek(start);
    setTime(start);
    const Automation::Reframe reframe = Automation::openingReframe(automated_, environment_);
    if (!reframe.open) return;
    startReframing();
    if (reframe.box) setReframeCrop(*reframe.box);
}

void ClipSession::refreshStill() {
    if (!automated_ || !player_.hasPreview()) return;
    const int run = ++stillRun_;
    QPointer<ClipSession> self(this);
    player_.still(time_, stillWidth, stillHeight, [self, run](QImage still) {
        // A still asked for before a newer one is dropped.
        if (self && run == self->stillRun_) self->setStill(std::move(still));
    });
}

void ClipSession::setStill(QImage still) {
    if (still.isNull() && still_.isNull()) return;
    still_ = std::move(still);
    emit stillChanged();
}

} // namespace vantrel
