#pragma once
// The terminal's emulation: bytes from the program turn into a grid of cells
// (libvterm), keys typed turn into the bytes the program expects.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>

struct VTerm;
struct VTermScreen;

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

    Cell cell(int row, int col) const;
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    bool cursorVisible() const { return cursorVisible_; }
    // The screen's characters, rows joined by new lines, trailing blanks dropped.
    QString text() const;

    std::function<void(const QByteArray&)> onInput;
    std::function<void()> onChange;

    // Called back by the emulation.
    void changed();
    void cursorMoved(int row, int col);
    void cursorShown(bool visible);
    void sendInput(const char* bytes, std::size_t length);

private:

    VTerm* terminal_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_;
    int cols_;
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    bool cursorVisible_ = true;
};

} // namespace vantrel
