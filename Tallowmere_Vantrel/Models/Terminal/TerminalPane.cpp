/*
 * A painted Qt Quick item that runs one program in a PtyProcess and draws a TerminalScreen. Bytes
 * from the process feed the screen. The screen's onChange schedules a repaint, and its onInput
 * writes back to the process. Keys, input-method text and pastes go through the screen's type and
 * paste calls. The program starts once, after the item is complete and has a usable size. Later
 * size changes resize both the screen and the terminal. viewTop_ holds the first line of a
 * scrolled-back view, and an empty value means the live screen. Selection positions are absolute
 * line numbers, so they stay on their text as the history grows.
 */
#include "Terminal/TerminalPane.h"

#include "App/AppFolders.h"
#include "Terminal/TerminalEnvironment.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace vantrel {

namespace {

// An override for the environment that programs get, set by setBaseEnvironment for every pane; the
// mutex lets any thread set it.
std::mutex environmentMutex;
std::optional<QProcessEnvironment> baseEnvironment;

// Returns a copy of the override when one is set; otherwise it returns
// AppFolders::childEnvironment(), called outside the lock.
QProcessEnvironment childEnvironment() {
    {
        std::lock_guard lock(environmentMutex);
        if (baseEnvironment) return *baseEnvironment;
    }
    return AppFolders::childEnvironment();
}

std::mutex openerMutex;
// When set, Ctrl+click passes web addresses to this function instead of QDesktopServices; it is
// copied under its mutex before each call.
std::function<void(const QUrl&)> addressOpener;

// Lines one notch of the wheel scrolls.
constexpr int wheelLines = 3;

// The pane's first size: 520 × 180 points.
constexpr qreal startWidth = 520;
constexpr qreal startHeight = 180;
// The blank margin in points around the character grid, on every side.
constexpr qreal inset = 6;

} // namespace

TerminalPane::TerminalPane(QQuickItem* parent) : QQuickPaintedItem(parent), screen_(10, 60) {
    setWidth(startWidth);
    setHeight(startHeight);
    setFlag(ItemAcceptsInputMethod, true);
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(true);
    // The right button is left to the frame's menu.
    setAcceptedMouseButtons(Qt::LeftButton | Qt::MiddleButton);
    // Opaque painting holds because paint fills the whole bounding rect with the background first.
    setOpaquePainting(true);
    font_ = QFont(fontFamily());
    font_.setPixelSize(12);
    font_.setStyleHint(QFont::Monospace);
    font_.setFixedPitch(true);

    screen_.onChange = [this] { update(); };
    screen_.onInput = [this](const QByteArray& bytes) { process_.write(bytes); };
    connect(&process_, &PtyProcess::output, this, [this](const QByteArray& bytes) {
        screen_.feed(bytes);
        // A view scrolled back stays on its lines; one past the kept history moves to the oldest.
        if (viewTop_ && *viewTop_ < screen_.firstLine()) viewTop_ = screen_.firstLine();
        // viewChanged is emitted after every output, because the live top and the length of the
        // history can both move.
        emit viewChanged();
    });
    connect(&process_, &PtyProcess::finished, this, [this](std::optional<int> status) {
        emit runningChanged();
        // An end by a signal reaches QML as an empty QVariant; an exit code, or -1, reaches it as
        // a number.
        emit exited(status ? QVariant(*status) : QVariant());
    });
}

TerminalPane::~TerminalPane() = default;

QString TerminalPane::fontFamily() {
    // Chosen once per process: the named font when it is installed, otherwise the system's
    // fixed-pitch font.
    static const QString family = [] {
        const QString wanted = QStringLiteral("JetBrains Mono");
        if (QFontDatabase::families().contains(wanted)) return wanted;
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

void TerminalPane::setBaseEnvironment(std::optional<QProcessEnvironment> environment) {
    std::lock_guard lock(environmentMutex);
    baseEnvironment = std::move(environment);
}

void TerminalPane::setAddressOpener(std::function<void(const QUrl&)> opener) {
    std::lock_guard lock(openerMutex);
    addressOpener = std::move(opener);
}

void TerminalPane::setProgram(const QString& program) {
    if (program == program_) return;
    program_ = program;
    emit commandChanged();
}

void TerminalPane::setArguments(const QStringList& arguments) {
    if (arguments == arguments_) return;
    arguments_ = arguments;
    emit commandChanged();
}

void TerminalPane::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    emit darkChanged();
    update();
}

QColor TerminalPane::backgroundColor() const { return QColor(dark_ ? "#0B0C0E" : "#F9F9F9"); }
QColor TerminalPane::textColor() const { return QColor(dark_ ? "#D7DADF" : "#202020"); }
QColor TerminalPane::caretColor() const { return QColor(dark_ ? "#3DDC97" : "#111113"); }
QColor TerminalPane::selectionColor() const { return QColor(dark_ ? "#1D3A2E" : "#E0E0E0"); }

void TerminalPane::componentComplete() {
    QQuickPaintedItem::componentComplete();
    // The program starts once the layout has given the pane its size, so its
    // columns are right from the first line; at the latest after a moment.
    if (hasUsableSize()) {
        // Queued so that start runs after the whole QML component is complete and its properties
        // are set.
        QMetaObject::invokeMethod(this, &TerminalPane::start, Qt::QueuedConnection);
        return;
    }
    waitingForSize_ = true;
    // Either this timer or geometryChange may call start first; started_ makes the later call do
    // nothing.
    QTimer::singleShot(300, this, &TerminalPane::start);
}

bool TerminalPane::hasUsableSize() const { return width() >= 80 && height() >= 40; }

QSizeF TerminalPane::cellSize() const {
    const QFontMetricsF metrics(font_);
    // The width of 'M' and the rounded-up line height, each at least 1 so that the grid arithmetic
    // never divides by zero.
    return {std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M'))), std::max<qreal>(1, std::ceil(metrics.height()))};
}

std::pair<int, int> TerminalPane::gridFor(QSizeF size) const {
    const QSizeF cell = cellSize();
    // Rows and columns that fit inside the inset, at least 2 × 10; for example, 520 × 180 points
    // with a 7 × 15 cell gives 168 / 15 = 11 rows and 508 / 7 = 72 columns.
    const int rows = std::max(2, static_cast<int>((size.height() - 2 * inset) / cell.height()));
    const int cols = std::max(10, static_cast<int>((size.width() - 2 * inset) / cell.width()));
    return {rows, cols};
}

void TerminalPane::start() {
    if (started_) return;
    started_ = true;
    waitingForSize_ = false;
    const QSizeF given = size();
    const auto [rows, cols] =
        gridFor(given.width() > 0 && given.height() > 0 ? given : QSizeF(startWidth, startHeight));
    screen_.resize(rows, cols);
    if (program_.isEmpty()) {
        // With no program, the pane reports exited(-1), queued like PtyProcess's own failure
        // signal.
        QMetaObject::invokeMethod(this, [this] { emit exited(-1); }, Qt::QueuedConnection);
        return;
    }
    // The command is shown before it runs.
    screen_.feed("\x1b[2m$ " + displayedCommand(program_, arguments_).toUtf8() + "\x1b[0m\r\n");
    // Argument zero is the file name alone, without its folder.
    const QString name = QFileInfo(program_).fileName();
    // Programs start in the home folder with the child environment plus the terminal's TERM and
    // COLORTERM.
    if (!process_.start(program_, name, arguments_, terminalEnvironment(childEnvironment()), QDir::homePath(), rows,
                        cols)) {
        // Said in the pane, so a missing program is not a silent, empty terminal.
        const QString why = process_.startError() ? QString::fromLocal8Bit(std::strerror(process_.startError()))
                                                  : QStringLiteral("unknown error");
        screen_.feed("Couldn't start " + program_.toUtf8() + ": " + why.toUtf8() + "\r\n");
    } else if (isVisible()) {
        // The program may wait for the user's typing (a password, a question):
        // the pane that starts it takes the keyboard.
        forceActiveFocus(Qt::OtherFocusReason);
    }
    // Emitted after a failure as well, so bindings read isRunning again.
    emit runningChanged();
}

void TerminalPane::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A size that arrives while the pane is waiting starts the program now; the timer's later call
    // then finds started_ set.
    if (waitingForSize_ && hasUsableSize()) {
        QMetaObject::invokeMethod(this, &TerminalPane::start, Qt::QueuedConnection);
        return;
    }
    if (!started_ || newGeometry.size() == oldGeometry.size()) return;
    const auto [rows, cols] = gridFor(newGeometry.size());
    screen_.resize(rows, cols);
    // The screen and the program's terminal are resized together, so the program's column count
    // matches what is drawn.
    process_.resize(rows, cols);
    // A taller screen takes lines back from the history: a view scrolled back
    // to them now shows the live screen.
    if (viewTop_ && *viewTop_ >= screen_.screenTop()) {
        viewTop_.reset();
        emit viewChanged();
    }
}

void TerminalPane::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool alt = mods & Qt::AltModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    // The terminal's own keys: Ctrl+C and Ctrl+V belong to the program.
    if (ctrl && shift && event->key() == Qt::Key_C) {
        copy();
        event->accept();
        return;
    }
    if (ctrl && shift && event->key() == Qt::Key_V) {
        paste();
        event->accept();
        return;
    }
    if (shift && !ctrl && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        // Scrolls one screen less one line, so one line stays in view; with 24 rows, it moves 23
        // lines.
        scrollBy(event->key() == Qt::Key_PageUp ? -(screen_.rows() - 1) : screen_.rows() - 1);
        event->accept();
        return;
    }
    // Without a running program, keys are ignored and passed on to parent items.
    if (!process_.isRunning()) {
        event->ignore();
        return;
    }
    using Key = TerminalScreen::Key;
    std::optional<Key> key;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = Key::enter; break;
    case Qt::Key_Tab: key = Key::tab; break;
    case Qt::Key_Backspace: key = Key::backspace; break;
    case Qt::Key_Escape: key = Key::escape; break;
    case Qt::Key_Up: key = Key::up; break;
    case Qt::Key_Down: key = Key::down; break;
    case Qt::Key_Left: key = Key::left; break;
    case Qt::Key_Right: key = Key::right; break;
    case Qt::Key_Home: key = Key::home; break;
    case Qt::Key_End: key = Key::end; break;
    case Qt::Key_PageUp: key = Key::pageUp; break;
    case Qt::Key_PageDown: key = Key::pageDown; break;
    case Qt::Key_Delete: key = Key::del; break;
    case Qt::Key_Insert: key = Key::insert; break;
    default: break;
    }
    // Only a key that reaches the program brings the view back to the live
    // screen: Shift or Ctrl alone, on the way to Shift+Page Up or
    // Ctrl+Shift+C, leaves a scrolled-back view where the user put it.
    if (key) {
        followLive();
        screen_.typeKey(*key, alt, ctrl, shift);
    } else if (ctrl && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        followLive();
        screen_.typeText(QString(QChar(u'a' + (event->key() - Qt::Key_A))), alt, true);
    } else if (!event->text().isEmpty()) {
        followLive();
        screen_.typeText(event->text(), alt, false);
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

void TerminalPane::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text is sent; preedit text is neither sent nor drawn.
    if (!event->commitString().isEmpty() && process_.isRunning()) {
        followLive();
        screen_.typeText(event->commitString(), false, false);
    }
    event->accept();
}

// Scrolling and the view ---------------------------------------------------------

std::int64_t TerminalPane::viewTop() const { return viewTop_.value_or(screen_.screenTop()); }

// The number of lines between the shown top and the live top; 0 when following live.
int TerminalPane::scrolledBack() const { return static_cast<int>(screen_.screenTop() - viewTop()); }

void TerminalPane::scrollBy(std::int64_t lines) {
    // The new top stays between the oldest kept line and the live top; for example, screenTop 100,
    // firstLine 0, top 100 and lines -23 give 77.
    const std::int64_t top = std::clamp(viewTop() + lines, screen_.firstLine(), screen_.screenTop());
    // Reaching the live top stores nullopt, so the view follows new output instead of staying on a
    // fixed line.
    const std::optional<std::int64_t> next = top >= screen_.screenTop() ? std::nullopt : std::optional(top);
    if (next == viewTop_) return;
    viewTop_ = next;
    emit viewChanged();
    update();
}

void TerminalPane::followLive() {
    if (!viewTop_) return;
    viewTop_.reset();
    emit viewChanged();
    update();
}

void TerminalPane::wheelEvent(QWheelEvent* event) {
    // 120 units of angleDelta make one notch, and one notch up gives -3 lines. Devices that send
    // only pixels scroll by whole cell heights: 45 pixels with 15-point cells is 3 lines.
    const int notches = event->angleDelta().y() / 120;
    const int pixels = event->pixelDelta().y();
    const std::int64_t lines = notches != 0 ? -notches * wheelLines
                                            : -static_cast<std::int64_t>(pixels / std::max<qreal>(1, cellSize().height()));
    if (lines != 0) scrollBy(lines);
    event->accept();
}

QRectF TerminalPane::cellRect(int row, int col) const {
    const QSizeF cell = cellSize();
    return {inset + col * cell.width(), inset + row * cell.height(), cell.width(), cell.height()};
}

QString TerminalPane::shownText() const {
    QStringList lines;
    const std::int64_t top = viewTop();
    for (int row = 0; row < screen_.rows(); ++row) {
        QString line = screen_.columnsOf(top + row);
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

// Selection, copy and paste --------------------------------------------------------

TerminalPane::Position TerminalPane::positionAt(QPointF point) const {
    const QSizeF cell = cellSize();
    // Points outside the grid snap to the nearest row and column.
    const int row = std::clamp(static_cast<int>(std::floor((point.y() - inset) / cell.height())), 0, screen_.rows() - 1);
    const int col = std::clamp(static_cast<int>(std::floor((point.x() - inset) / cell.width())), 0, screen_.cols() - 1);
    return {viewTop() + row, col};
}

bool TerminalPane::selected(std::int64_t line, int col) const {
    if (!selection_) return false;
    const auto& [from, to] = *selection_;
    // Inclusive at both ends, so a drag within a single cell selects that cell.
    const auto before = [](const Position& a, const Position& b) { return a.line < b.line || (a.line == b.line && a.col <= b.col); };
    const Position at{line, col};
    return before(from, at) && before(at, to);
}

QString TerminalPane::selectedText() const {
    if (!selection_) return {};
    const auto& [from, to] = *selection_;
    // from is never after to, because mouseMoveEvent orders the pair before storing it.
    return screen_.textBetween(from.line, from.col, to.line, to.col);
}

void TerminalPane::copy() {
    const QString text = selectedText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void TerminalPane::paste() { sendPaste(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); }

void TerminalPane::sendPaste(const QString& text) {
    if (text.isEmpty() || !process_.isRunning()) return;
    followLive();
    screen_.paste(text);
}

bool TerminalPane::openAddressAt(Position at) {
    // A web address may wrap over several rows: read the whole wrapped line.
    std::int64_t first = at.line;
    while (first > screen_.firstLine() && screen_.wrapsOn(first - 1)) --first;
    // offset is the clicked column counted in the joined text of all the wrapped rows.
    QString text;
    int offset = 0;
    for (std::int64_t line = first;; ++line) {
        if (line == at.line) offset = static_cast<int>(text.size()) + at.col;
        text += screen_.columnsOf(line);
        if (!screen_.wrapsOn(line)) break;
    }
    static const QRegularExpression address(QStringLiteral("https?://[^\\s<>\"'`]+"));
    for (auto match = address.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // Only a match that covers the clicked character is taken.
        if (offset < found.capturedStart() || offset >= found.capturedEnd()) continue;
        QString target = found.captured();
        while (!target.isEmpty() && QStringLiteral(".,;:)]}").contains(target.back())) target.chop(1);
        const QUrl url(target, QUrl::StrictMode);
        // Only web pages open; whatever else the program printed stays text.
        if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            return false;
        std::function<void(const QUrl&)> opener;
        {
            std::lock_guard lock(openerMutex);
            opener = addressOpener;
        }
        if (opener) opener(url);
        else QDesktopServices::openUrl(url);
        return true;
    }
    return false;
}

void TerminalPane::mousePressEvent(QMouseEvent* event) {
    forceActiveFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // A middle click pastes the desktop's primary selection where the platform has one,
        // otherwise the clipboard.
        sendPaste(clipboard->text(clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard));
        event->accept();
        return;
    }
    const Position at = positionAt(event->position());
    // Ctrl+click on a web address opens it and starts no selection; on any other text, it acts as
    // a plain click.
    if ((event->modifiers() & Qt::ControlModifier) && openAddressAt(at)) {
        event->accept();
        return;
    }
    // The anchor marks where a drag starts; a plain click also clears any earlier selection.
    anchor_ = at;
    if (selection_) {
        selection_.reset();
        emit selectionChanged();
        update();
    }
    event->accept();
}

void TerminalPane::mouseMoveEvent(QMouseEvent* event) {
    if (!anchor_) return;
    const QPointF point = event->position();
    // Dragging past the top or bottom edge scrolls.
    if (point.y() < 0) scrollBy(-1);
    else if (point.y() > height()) scrollBy(1);
    Position head = positionAt(point);
    Position from = *anchor_;
    // The stored pair is always in order, whichever way the drag went.
    if (head.line < from.line || (head.line == from.line && head.col < from.col)) std::swap(head, from);
    selection_ = std::pair(from, head);
    emit selectionChanged();
    update();
    event->accept();
}

void TerminalPane::mouseReleaseEvent(QMouseEvent* event) {
    anchor_.reset();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // What is selected is the desktop's primary selection, for a middle click elsewhere.
    if (selection_ && clipboard->supportsSelection()) clipboard->setText(selectedText(), QClipboard::Selection);
    event->accept();
}

void TerminalPane::paint(QPainter* painter) {
    painter->fillRect(boundingRect(), backgroundColor());
    painter->setFont(font_);
    const QSizeF cell = cellSize();
    const QFontMetricsF metrics(font_);
    // Rows are drawn from viewTop, so a scrolled-back view paints lines from the history.
    const std::int64_t firstShown = viewTop();
    for (int row = 0; row < screen_.rows(); ++row) {
        const qreal top = inset + row * cell.height();
        const std::int64_t line = firstShown + row;
        for (int col = 0; col < screen_.cols(); ++col) {
            const TerminalScreen::Cell c = screen_.cellAt(line, col);
            QColor fore = c.foreground.isValid() ? c.foreground : textColor();
            QColor back = c.background;
            // Reverse video swaps the two colours; an unset background first becomes the pane's
            // background, so the swapped foreground is visible.
            if (c.reverse) {
                const QColor swapped = back.isValid() ? back : backgroundColor();
                back = fore;
                fore = swapped;
            }
            // The box of a wide cell spans as many columns as the cell's width.
            const QRectF box(inset + col * cell.width(), top, cell.width() * std::max(1, c.width), cell.height());
            // The selection, and then the caret, take the place of the cell's own colours.
            if (selected(line, col)) back = selectionColor();
            if (back.isValid()) painter->fillRect(box, back);
            // The caret is drawn only on the line that holds the cursor, so it scrolls out of view
            // with the history.
            const bool caretHere = process_.isRunning() && screen_.cursorVisible() &&
                                   line == screen_.screenTop() + screen_.cursorRow() && col == screen_.cursorCol();
            if (caretHere) {
                painter->fillRect(box, caretColor());
                fore = backgroundColor();
            }
            // Blank cells need only their background.
            if (c.text.isEmpty() || c.text == QLatin1String(" ")) continue;
            QFont face = font_;
            face.setBold(c.bold);
            face.setItalic(c.italic);
            face.setUnderline(c.underline);
            painter->setFont(face);
            painter->setPen(fore);
            painter->drawText(QPointF(box.left(), top + metrics.ascent()), c.text);
        }
    }
}

} // namespace vantrel
