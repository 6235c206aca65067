/*
 * Turns symbol names into tinted square images. iconName looks a symbol up in the table, and
 * loadMask fetches that icon from the desktop theme or the bundled resources. render centres the
 * mask and recolours it, or draws a dot when no mask exists. Masks are cached by name and size in
 * a mutex-guarded hash shared by all callers, so repeated renders skip the theme and file lookups.
 */
#include "SymbolIcons.h"

#include <QHash>
#include <QIcon>
#include <QPainter>

#include <mutex>
#include <utility>

namespace vantrel::SymbolIcons {
namespace {

// Searched linearly in order, so for a name listed twice the first pair wins; symbols() lists the
// names in this same order.
const std::pair<const char*, const char*> table[] = {
    {"ellipsis", "view-more-horizontal-symbolic"},
    {"square.and.arrow.down", "document-save-symbolic"},
    {"square.and.arrow.up", "document-send-symbolic"},
    {"magnifyingglass", "edit-find-symbolic"},
    {"xmark.circle.fill", "edit-clear-symbolic"},
    {"chevron.up.chevron.down", "pan-down-symbolic"},
    {"chevron.up", "pan-up-symbolic"},
    {"chevron.down", "pan-down-symbolic"},
    {"chevron.left", "pan-start-symbolic"},
    {"chevron.right", "pan-end-symbolic"},
    {"checkmark", "object-select-symbolic"},
    {"checkmark.circle", "emblem-ok-symbolic"},
    {"checkmark.circle.fill", "emblem-ok-symbolic"},
    {"xmark", "window-close-symbolic"},
    {"info.circle", "dialog-information-symbolic"},
    {"hourglass", "alarm-symbolic"},
    {"exclamationmark.triangle", "dialog-warning-symbolic"},
    {"pause.fill", "media-playback-pause-symbolic"},
    {"play.fill", "media-playback-start-symbolic"},
    {"circle.fill", "media-record-symbolic"},
    {"arrow.up", "go-up-symbolic"},
    {"arrow.down", "go-down-symbolic"},
    {"arrow.left", "go-previous-symbolic"},
    {"arrow.right", "go-next-symbolic"},
    {"arrow.down.to.line", "go-bottom-symbolic"},
    {"arrow.left.to.line", "go-first-symbolic"},
    {"arrow.right.to.line", "go-last-symbolic"},
    {"arrow.up.arrow.down", "view-continuous-symbolic"},
    {"arrow.up.right.square", "window-new-symbolic"},
    {"arrow.down.circle", "folder-download-symbolic"},
    {"arrow.uturn.backward", "edit-undo-symbolic"},
    {"arrow.uturn.forward", "edit-redo-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"sparkles", "starred-symbolic"},
    {"wand.and.stars", "starred-symbolic"},
    {"eraser", "edit-clear-all-symbolic"},
    {"plus", "list-add-symbolic"},
    {"plus.rectangle.on.rectangle", "window-new-symbolic"},
    {"film", "video-x-generic-symbolic"},
    {"play.rectangle", "video-x-generic-symbolic"},
    {"music.note", "audio-x-generic-symbolic"},
    {"calendar.badge.clock", "x-office-calendar-symbolic"},
    {"pencil", "document-edit-symbolic"},
    {"paintbrush", "applications-graphics-symbolic"},
    {"paintpalette", "color-select-symbolic"},
    {"folder", "folder-symbolic"},
    {"trash", "user-trash-symbolic"},
    {"square.grid.2x2", "view-grid-symbolic"},
    {"list.bullet", "view-list-symbolic"},
    {"list.number", "view-list-ordered-symbolic"},
    {"line.3.horizontal", "open-menu-symbolic"},
    {"scope", "find-location-symbolic"},
    {"viewfinder", "find-location-symbolic"},
    {"scissors", "edit-cut-symbolic"},
    {"crop", "view-fullscreen-symbolic"},
    {"photo.on.rectangle", "image-x-generic-symbolic"},
    {"photo.badge.plus", "insert-image-symbolic"},
    {"thumbnail", "image-x-generic-symbolic"},
    {"key", "dialog-password-symbolic"},
    {"lock", "changes-prevent-symbolic"},
    {"link", "insert-link-symbolic"},
    {"url", "insert-link-symbolic"},
    {"rectangle.stack", "view-paged-symbolic"},
    {"rectangle.dashed", "selection-mode-symbolic"},
    {"rectangle.portrait", "view-dual-symbolic"},
    {"rectangle.split.1x2", "view-dual-symbolic"},
    {"rectangle.split.2x1", "view-dual-symbolic"},
    {"rectangle.split.3x1", "view-dual-symbolic"},
    {"display", "video-display-symbolic"},
    {"gamecontroller", "input-gaming-symbolic"},
    {"plus.magnifyingglass", "zoom-in-symbolic"},
    {"minus.magnifyingglass", "zoom-out-symbolic"},
    {"person.crop.circle", "avatar-default-symbolic"},
    {"forward.end", "media-skip-forward-symbolic"},
    {"backward.end", "media-skip-backward-symbolic"},
    {"doc.on.doc", "edit-copy-symbolic"},
    {"doc.text", "text-x-generic-symbolic"},
    {"character.textbox", "insert-text-symbolic"},
    {"character.cursor.ibeam", "insert-text-symbolic"},
    {"textformat.size", "font-x-generic-symbolic"},
    {"captions.bubble", "media-view-subtitles-symbolic"},
    {"text.bubble", "insert-text-symbolic"},
    {"text.alignleft", "format-justify-left-symbolic"},
    {"f.square", "format-text-bold-symbolic"},
    {"apple.terminal", "utilities-terminal-symbolic"},
    {"gearshape", "emblem-system-symbolic"},
    {"powerplug", "application-x-addon-symbolic"},
    {"display", "video-display-symbolic"},
    {"gamecontroller", "input-gaming-symbolic"},
    // Writing tab.
    {"envelope", "mail-unread-symbolic"},
    {"number", "view-list-bullet-symbolic"},
    {"photo", "image-x-generic-symbolic"},
    {"camera", "camera-photo-symbolic"},
    {"at", "mail-unread-symbolic"},
    {"briefcase", "system-users-symbolic"},
    // Editor tool panels
    {"character", "insert-text-symbolic"},
    // Style tab
    {"swatchpalette", "color-select-symbolic"},
    // Schedule tab
    {"paperplane", "mail-send-symbolic"},
};

// Alpha masks by icon name, loaded once per size.
std::mutex cacheMutex;
// Holds null images too, so a name with no icon is not searched for again at that size.
QHash<QString, QImage> masks;

QImage loadMask(const QString& name, int pixelSize) {
    // The key joins name and size, for example "edit-find-symbolic@24", so each size is loaded and
    // scaled separately.
    const QString key = name + u'@' + QString::number(pixelSize);
    {
        std::lock_guard lock(cacheMutex);
        // The lock is held only for the lookup. Loading runs unlocked, so two threads asking for
        // the same key may both load it, and the later insert replaces the earlier.
        if (auto it = masks.constFind(key); it != masks.constEnd()) return *it;
    }
    QImage image;
    // An empty name, which is what iconName gives for an unknown symbol, skips both lookups and
    // stays null.
    if (!name.isEmpty()) {
        const QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull()) image = themed.pixmap(pixelSize, pixelSize).toImage();
        // When the theme has no such icon, the bundled PNG with the same freedesktop name is
        // tried.
        if (image.isNull()) image = QImage(QStringLiteral(":/Vantrel/assets/kit/icons/%1.png").arg(name));
    }
    // Premultiplied alpha matches the output image. KeepAspectRatio can leave a non-square icon
    // short on one side, which render centres.
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    .scaled(pixelSize, pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The result is cached even when null, under the same key as the lookup.
    std::lock_guard lock(cacheMutex);
    masks.insert(key, image);
    return image;
}

} // namespace

QString iconName(const QString& symbol) {
    for (const auto& [sf, freedesktop] : table)
        if (symbol == QLatin1String(sf)) return QString::fromLatin1(freedesktop);
    // Unknown symbols give an empty text, which loadMask treats as no icon.
    return {};
}

QStringList symbols() {
    QStringList names;
    for (const auto& entry : table) names.append(QString::fromLatin1(entry.first));
    return names;
}

QImage render(const QString& symbol, int pixelSize, const QColor& color) {
    // Sizes below 1 become 1, so the result always has at least one pixel.
    pixelSize = qMax(1, pixelSize);
    QImage out(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    // For an unknown symbol this is null, through the empty icon name.
    const QImage mask = loadMask(iconName(symbol), pixelSize);
    if (mask.isNull()) {
        // An unknown symbol still shows something of the right colour.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // Example: a pixelSize of 20 gives a dot 8 across, with its top-left corner at (6, 6).
        const double d = pixelSize * 0.4;
        painter.drawEllipse(QRectF((pixelSize - d) / 2, (pixelSize - d) / 2, d, d));
        return out;
    }
    // Centred, because an icon scaled with its aspect kept can be narrower or shorter than the
    // square.
    painter.drawImage(QPointF((pixelSize - mask.width()) / 2.0, (pixelSize - mask.height()) / 2.0), mask);
    // SourceIn keeps the fill only where the mask drew, with the mask's alpha. The icon's own
    // colours are replaced by the one colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}

} // namespace vantrel::SymbolIcons
