#pragma once
// The terminal's emulation: bytes from the program turn into a grid of cells
// (libvterm), keys typed turn into the bytes the program expects. Lines that
// scroll off the top are kept (a few thousand), so an error printed early can
// still be read, and come back on the screen when it grows taller, as in any
// terminal. Lines are numbered from the first line the terminal ever
// had: the screen's top row is `screenTop()`, the history runs from `firstLine()`.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <vterm.h>

namespace vantrel {

class TerminalScreen {
public:
    struct Cell {
        QString text; // empty for a blank or the second half of a wide character
        int width = 1;
        QColor foreground; // invalid: the terminal's text colour
        QColor background; // invalid: the terminal's background
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool reverse = false;
    };
    enum class Key { enter, tab, backspace, escape, up, down, left, right, home, end, pageUp, pageDown, del, insert };

    TerminalScreen(int rows, int cols);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    void resize(int rows, int cols);

    // What the program printed.
    void feed(const QByteArray& bytes);
    // Typed text and keys; `alt`/`ctrl` as held. The bytes go to `onInput`.
    void typeText(const QString& text, bool alt, bool ctrl);
    void typeKey(Key key, bool alt, bool ctrl, bool shift);
    // Pasted text: marked as a paste for programs that ask, new lines sent as Enter.
    void paste(const QString& text);

    Cell cell(int row, int col) const;
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    bool cursorVisible() const { return cursorVisible_; }
    // The screen's characters, rows joined by new lines, trailing blanks dropped.
    QString text() const;

    static constexpr int historyLimit = 5000;
    std::int64_t firstLine() const { return screenTop_ - static_cast<std::int64_t>(history_.size()); }
    std::int64_t screenTop() const { return screenTop_; }
    // A cell of a history line or a screen row; blank past a line's end.
    Cell cellAt(std::int64_t line, int col) const;
    int widthOf(std::int64_t line) const;
    // One character per column (blanks as spaces), trailing blanks kept.
    QString columnsOf(std::int64_t line) const;
    // A line that ends in its last column goes on in the next one (a wrap).
    bool wrapsOn(std::int64_t line) const;
    // The text from one position to another (inclusive, in reading order):
    // wrapped lines joined, other lines ended with a new line, trailing blanks dropped.
    QString textBetween(std::int64_t fromLine, int fromCol, std::int64_t toLine, int toCol) const;

    std::function<void(const QByteArray&)> onInput;
    std::function<void()> onChange;

    // Called back by the emulation.
    void changed();
    void cursorMoved(int row, int col);
    void cursorShown(bool visible);
    void sendInput(const char* bytes, std::size_t length);
    void pushLine(int cols, const VTermScreenCell* cells);
    // A taller screen takes its top rows back from the history; false when
    // the history is empty.
    bool popLine(int cols, VTermScreenCell* cells);

private:

    VTerm* terminal_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_;
    int cols_;
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    bool cursorVisible_ = true;
    std::deque<std::vector<VTermScreenCell>> history_;
    std::int64_t screenTop_ = 0;
    Cell converted(const VTermScreenCell& raw) const;
};

} // namespace vantrel
