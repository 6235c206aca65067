/*
 * Wraps a libvterm terminal and its screen so the program's bytes become a grid of cells and typed
 * keys become the bytes the program reads. The emulation calls back through the file-local
 * functions into the TerminalScreen passed as user data, and those forward to `onChange` and
 * `onInput`. Lines pushed off the top go into `history_`, and `screenTop_` counts every push, so a
 * line keeps its number while the history is trimmed or taken back. `cellAt`, `columnsOf`,
 * `wrapsOn` and `textBetween` read history lines and screen rows through that one numbering.
 */
#include "Terminal/TerminalScreen.h"

#include <algorithm>

namespace vantrel {

namespace {

// Each callback returns 1 to tell libvterm the event was handled. `user` is always the
// TerminalScreen registered in the constructor.
int onDamage(VTermRect, void* user) {
    static_cast<TerminalScreen*>(user)->changed();
    return 1;
}

// The second position, the cursor's old place, is not needed. Visibility is updated on every move
// as well as by the property callback.
int onMoveCursor(VTermPos pos, VTermPos, int visible, void* user) {
    auto* screen = static_cast<TerminalScreen*>(user);
    screen->cursorMoved(pos.row, pos.col);
    screen->cursorShown(visible != 0);
    return 1;
}

// Only cursor visibility is taken from the terminal's properties; all others are accepted and
// ignored.
int onSetProperty(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<TerminalScreen*>(user)->cursorShown(value->boolean != 0);
    return 1;
}

int onPushLine(int cols, const VTermScreenCell* cells, void* user) {
    static_cast<TerminalScreen*>(user)->pushLine(cols, cells);
    return 1;
}

// Returning 0 when the history is empty makes libvterm fill the new top row itself.
int onPopLine(int cols, VTermScreenCell* cells, void* user) {
    return static_cast<TerminalScreen*>(user)->popLine(cols, cells) ? 1 : 0;
}

// libvterm calls this with the bytes for keys and pastes, and with any replies the emulation
// produces; they leave through `onInput`.
void onOutput(const char* bytes, size_t length, void* user) {
    static_cast<TerminalScreen*>(user)->sendInput(bytes, length);
}

// The entries follow the field order of VTermScreenCallbacks; the null ones are events that are
// not handled.
const VTermScreenCallbacks screenCallbacks = {
    onDamage, nullptr, onMoveCursor, onSetProperty, nullptr, nullptr, onPushLine, onPopLine,
};

VTermModifier modifiers(bool alt, bool ctrl, bool shift) {
    int mod = VTERM_MOD_NONE;
    if (alt) mod |= VTERM_MOD_ALT;
    if (ctrl) mod |= VTERM_MOD_CTRL;
    if (shift) mod |= VTERM_MOD_SHIFT;
    return static_cast<VTermModifier>(mod);
}

// A default colour becomes an invalid QColor, so the painter uses the theme's own colour. Any
// other colour, indexed ones included, is converted to RGB by the screen.
QColor colourOf(VTermScreen* screen, VTermColor colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return {};
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return QColor(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

} // namespace

// A non-positive size falls back to 24 rows by 80 columns. The alternate screen is enabled so
// full-screen programs get their own buffer, and the hard reset clears all state before the first
// byte.
TerminalScreen::TerminalScreen(int rows, int cols) : rows_(rows > 0 ? rows : 24), cols_(cols > 0 ? cols : 80) {
    terminal_ = vterm_new(rows_, cols_);
    vterm_set_utf8(terminal_, 1);
    vterm_output_set_callback(terminal_, onOutput, this);
    screen_ = vterm_obtain_screen(terminal_);
    vterm_screen_set_callbacks(screen_, &screenCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() { vterm_free(terminal_); }

void TerminalScreen::resize(int rows, int cols) {
    // Non-positive or unchanged sizes are ignored. When the size grows taller, `vterm_set_size`
    // may call `popLine`, so the cursor is read back afterwards and a repaint is asked for.
    if (rows <= 0 || cols <= 0 || (rows == rows_ && cols == cols_)) return;
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(terminal_, rows_, cols_);
    // Rows taken back from the history move the cursor down with the text.
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &cursor);
    cursorMoved(cursor.row, cursor.col);
    changed();
}

void TerminalScreen::feed(const QByteArray& bytes) {
    vterm_input_write(terminal_, bytes.constData(), static_cast<size_t>(bytes.size()));
    // Flushing reports any damage still held by libvterm before `feed` returns.
    vterm_screen_flush_damage(screen_);
}

void TerminalScreen::typeText(const QString& text, bool alt, bool ctrl) {
    // Each code point is sent on its own. Shift is never passed because the text already carries
    // its case.
    for (const char32_t c : text.toUcs4()) vterm_keyboard_unichar(terminal_, c, modifiers(alt, ctrl, false));
}

void TerminalScreen::typeKey(Key key, bool alt, bool ctrl, bool shift) {
    VTermKey code = VTERM_KEY_NONE;
    switch (key) {
    case Key::enter: code = VTERM_KEY_ENTER; break;
    case Key::tab: code = VTERM_KEY_TAB; break;
    case Key::backspace: code = VTERM_KEY_BACKSPACE; break;
    case Key::escape: code = VTERM_KEY_ESCAPE; break;
    case Key::up: code = VTERM_KEY_UP; break;
    case Key::down: code = VTERM_KEY_DOWN; break;
    case Key::left: code = VTERM_KEY_LEFT; break;
    case Key::right: code = VTERM_KEY_RIGHT; break;
    case Key::home: code = VTERM_KEY_HOME; break;
    case Key::end: code = VTERM_KEY_END; break;
    case Key::pageUp: code = VTERM_KEY_PAGEUP; break;
    case Key::pageDown: code = VTERM_KEY_PAGEDOWN; break;
    case Key::del: code = VTERM_KEY_DEL; break;
    case Key::insert: code = VTERM_KEY_INS; break;
    }
    vterm_keyboard_key(terminal_, code, modifiers(alt, ctrl, shift));
}

void TerminalScreen::paste(const QString& text) {
    QString typed = text;
    // "\r\n" is replaced first, so a Windows line ending becomes one Enter rather than two. For
    // example, "a\r\nb\nc" becomes "a\rb\rc".
    typed.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    vterm_keyboard_start_paste(terminal_);
    typeText(typed, false, false);
    vterm_keyboard_end_paste(terminal_);
}

TerminalScreen::Cell TerminalScreen::cell(int row, int col) const {
    VTermScreenCell raw{};
    // A position outside the screen gives a default Cell: blank, width 1, with no colours.
    if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw)) return {};
    return converted(raw);
}

TerminalScreen::Cell TerminalScreen::converted(const VTermScreenCell& raw) const {
    Cell result;
    // Characters are read up to the first zero, or up to a value above U+10FFFF. Combining
    // characters end up after the base character in the same text.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0 && raw.chars[i] <= 0x10FFFF; ++i)
        result.text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&raw.chars[i]), 1);
    result.width = raw.width;
    result.foreground = colourOf(screen_, raw.fg, true);
    result.background = colourOf(screen_, raw.bg, false);
    result.bold = raw.attrs.bold;
    result.italic = raw.attrs.italic;
    result.underline = raw.attrs.underline != 0;
    result.reverse = raw.attrs.reverse;
    return result;
}

QString TerminalScreen::text() const {
    QStringList lines;
    for (int row = 0; row < rows_; ++row) {
        QString line;
        for (int col = 0; col < cols_; ++col) {
            const Cell c = cell(row, col);
            // Only an empty cell of width 1 becomes a space; any other empty cell adds nothing.
            // Trailing spaces are dropped from each row, then trailing empty rows are dropped, so
            // a blank screen gives an empty string.
            if (c.text.isEmpty() && c.width == 1) line += QLatin1Char(' ');
            else line += c.text;
        }
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

void TerminalScreen::pushLine(int cols, const VTermScreenCell* cells) {
    // The raw cells are stored, so colours and attributes survive. `screenTop_` moves on with
    // every push even after trimming: after 5001 pushes it is 5001, the history holds 5000 lines,
    // and `firstLine()` is 1.
    history_.emplace_back(cells, cells + std::max(0, cols));
    ++screenTop_;
    if (history_.size() > static_cast<std::size_t>(historyLimit)) history_.pop_front();
}

bool TerminalScreen::popLine(int cols, VTermScreenCell* cells) {
    if (history_.empty()) return false;
    // The newest history line returns to the screen. Cells past its stored width are filled with
    // blanks in the default colours, and cells beyond `cols` are left out.
    const std::vector<VTermScreenCell>& line = history_.back();
    VTermScreenCell blank{};
    blank.width = 1;
    vterm_state_get_default_colors(vterm_obtain_state(terminal_), &blank.fg, &blank.bg);
    for (int col = 0; col < cols; ++col) {
        cells[col] = col < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col)] : blank;
        // The emulation steps over a row by each cell's width.
        if (cells[col].width < 1) cells[col].width = 1;
    }
    history_.pop_back();
    // Lowering `screenTop_` keeps every line's number the same: the line taken back is now the
    // screen's top row.
    --screenTop_;
    return true;
}

TerminalScreen::Cell TerminalScreen::cellAt(std::int64_t line, int col) const {
    // Line numbers at or above `screenTop_` are screen rows; those below `firstLine()` have been
    // trimmed away and read as blank.
    if (line >= screenTop_) {
        const std::int64_t row = line - screenTop_;
        if (row >= rows_ || col < 0 || col >= cols_) return {};
        return cell(static_cast<int>(row), col);
    }
    if (line < firstLine()) return {};
    const auto& cells = history_[static_cast<std::size_t>(line - firstLine())];
    if (col < 0 || col >= static_cast<int>(cells.size())) return {};
    return converted(cells[static_cast<std::size_t>(col)]);
}

int TerminalScreen::widthOf(std::int64_t line) const {
    // Screen rows are always `cols_` wide. History lines keep the width they had when pushed, and
    // lines below the screen or trimmed away have width 0.
    if (line >= screenTop_) return line - screenTop_ < rows_ ? cols_ : 0;
    if (line < firstLine()) return 0;
    return static_cast<int>(history_[static_cast<std::size_t>(line - firstLine())].size());
}

QString TerminalScreen::columnsOf(std::int64_t line) const {
    QString text;
    const int width = widthOf(line);
    for (int col = 0; col < width; ++col) {
        const QString c = cellAt(line, col).text;
        // One character per column, so a column is an index into the text.
        if (c.isEmpty()) text += QLatin1Char(' ');
        else if (c.size() == 1) text += c;
        else text += QChar(0xFFFD);
    }
    return text;
}

bool TerminalScreen::wrapsOn(std::int64_t line) const {
    const int width = widthOf(line);
    // A line counts as wrapped only when its last column holds a non-space character and a next
    // line exists above the screen's bottom. With 80 columns, "x" in column 79 followed by more
    // text on the next line joins the two.
    return width > 0 && line + 1 < screenTop_ + rows_ && !cellAt(line, width - 1).text.isEmpty() &&
           cellAt(line, width - 1).text != QLatin1String(" ");
}

QString TerminalScreen::textBetween(std::int64_t fromLine, int fromCol, std::int64_t toLine, int toCol) const {
    // The two ends are swapped into reading order, so a selection dragged upward gives the same
    // text.
    if (fromLine > toLine || (fromLine == toLine && fromCol > toCol)) {
        std::swap(fromLine, toLine);
        std::swap(fromCol, toCol);
    }
    QString text;
    // Lines trimmed from the history are skipped. `last` is clamped to the line's width, so a
    // width-0 line adds nothing but its newline.
    for (std::int64_t line = std::max(fromLine, firstLine()); line <= toLine; ++line) {
        const int width = widthOf(line);
        const int first = line == fromLine ? std::max(0, fromCol) : 0;
        const int last = line == toLine ? std::min(toCol, width - 1) : width - 1;
        QString part;
        for (int col = first; col <= last; ++col) {
            const Cell c = cellAt(line, col);
            if (c.text.isEmpty() && c.width == 1) part += QLatin1Char(' ');
            else part += c.text;
        }
        // A wrapped line is joined to the next with no newline, and its trailing spaces are kept
        // because they are part of the text.
        if (line != toLine && wrapsOn(line)) {
            text += part;
            continue;
        }
        while (part.endsWith(QLatin1Char(' '))) part.chop(1);
        text += part;
        if (line != toLine) text += QLatin1Char('\n');
    }
    return text;
}

void TerminalScreen::changed() {
    // `onChange` may be unset, for example before a pane takes the screen; in that case the event
    // is dropped.
    if (onChange) onChange();
}

void TerminalScreen::cursorMoved(int row, int col) {
    cursorRow_ = row;
    cursorCol_ = col;
    changed();
}

// Unlike `cursorMoved`, this does not call `changed()`, so the new visibility is drawn at the next
// repaint.
void TerminalScreen::cursorShown(bool visible) { cursorVisible_ = visible; }

void TerminalScreen::sendInput(const char* bytes, std::size_t length) {
    if (onInput) onInput(QByteArray(bytes, static_cast<qsizetype>(length)));
}

} // namespace vantrel
