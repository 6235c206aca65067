#pragma once
// The integrations screen's fixed texts: each publishing service's badge
// letter, meta line and where its key is found, the symbol of each social
// platform on an account chip, and the removal question.

#include "App/PublisherKind.h"
#include "Model/Platform.h"

#include <QString>

#include <array>

namespace vantrel::IntegrationsTexts {

inline constexpr std::array<PublisherKind, 4> services{PublisherKind::publora, PublisherKind::uploadpost,
                                                       PublisherKind::postiz, PublisherKind::postbridge};

struct ServiceTexts {
    QString letter;
    QString meta;
    QString keySource; // named in the key field's placeholder
};
ServiceTexts serviceTexts(PublisherKind kind);
// "Paste the key from " and the key source.
QString keyPlaceholder(PublisherKind kind);
// "<name> API key".
QString keyLabel(PublisherKind kind);
// "Remove the <name> key?"
QString removeTitle(PublisherKind kind);

// "YouTube Shorts", "Instagram Reels", ...: the chip's tooltip without a problem.
QString platformName(Platform platform);

// The stock-video block.
QString stockKeyAddress();
// "B-roll for your clips. Your own footage in <path> works without a key."
QString stockHeadingDetail(const QString& shortenedFolder);

// The fixed sample key shown for the default service in screenshot mode.
QString sampleKey();

} // namespace vantrel::IntegrationsTexts
