#include "LinkImport/LinkImporter.h"

namespace vantrel {

LinkImporter::LinkImporter(QObject* parent) : QObject(parent), finish_([](const QString&, const QString&) {}) {}

void LinkImporter::setAvailable(bool available) {
    if (available == available_) return;
    available_ = available;
    emit availableChanged();
}

void LinkImporter::setLink(const QString& link) {
    if (link == link_) return;
    link_ = link;
    emit linkChanged();
}

QString LinkImporter::phaseName() const {
    switch (phase_) {
    case Phase::idle: return QStringLiteral("idle");
    case Phase::lookingUp: return QStringLiteral("lookingUp");
    case Phase::gettingTools: return QStringLiteral("gettingTools");
    case Phase::ready: return QStringLiteral("ready");
    case Phase::downloading: return QStringLiteral("downloading");
    case Phase::merging: return QStringLiteral("merging");
    case Phase::failed: return QStringLiteral("failed");
    }
    return {};
}

void LinkImporter::setPhase(Phase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    emit phaseChanged();
}

void LinkImporter::requestFocus() {
    ++focusRequest_;
    emit focusRequestChanged();
}

void LinkImporter::setFinished(std::optional<Finished> finished) {
    if (finished == finished_) return;
    finished_ = std::move(finished);
    emit finishedChanged();
}

void LinkImporter::setFinish(FinishHook hook) { finish_ = std::move(hook); }

std::optional<QUrl> LinkImporter::linkURL(const QString& text) {
    if (text.isEmpty() || text.contains(QLatin1Char(' '))) return std::nullopt;
    const QString full = text.contains(QStringLiteral("://")) ? text : QStringLiteral("https://") + text;
    const QUrl url(full, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    if (!url.host().contains(QLatin1Char('.'))) return std::nullopt;
    return url;
}

} // namespace vantrel
