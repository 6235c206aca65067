#pragma once
// A live terminal in the window: runs one command in a pseudo-terminal when
// the item is made, shows its screen, sends the keys typed in it, and tells
// its host once when the command has ended. The command is never restarted;
// the program ends when the item goes away. What scrolled away is kept and
// shown again with the wheel; text is selected with the mouse, copied with
// Ctrl+Shift+C and pasted with Ctrl+Shift+V or a middle click; a web address
// opens in the browser on Ctrl+click.

#include "Terminal/PtyProcess.h"
#include "Terminal/TerminalScreen.h"

#include <QProcessEnvironment>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace vantrel {

class TerminalPane : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString program READ program WRITE setProgram NOTIFY commandChanged)
    Q_PROPERTY(QStringList arguments READ arguments WRITE setArguments NOTIFY commandChanged)
    // The dark or the light colours; the application is dark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY darkChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY darkChanged)
    Q_PROPERTY(QColor caretColor READ caretColor NOTIFY darkChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor NOTIFY darkChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // Lines scrolled back from the live screen; 0 while following it.
    Q_PROPERTY(int scrolledBack READ scrolledBack NOTIFY viewChanged)

public:
    explicit TerminalPane(QQuickItem* parent = nullptr);
    ~TerminalPane() override;

    QString program() const { return program_; }
    void setProgram(const QString& program);
    QStringList arguments() const { return arguments_; }
    void setArguments(const QStringList& arguments);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    bool running() const { return process_.isRunning(); }

    QColor backgroundColor() const;
    QColor textColor() const;
    QColor caretColor() const;
    QColor selectionColor() const;

    // "JetBrains Mono" when installed, else the system's monospaced font.
    static QString fontFamily();

    // The child environment the command gets before TERM and COLORTERM are
    // set; the tools' child environment unless replaced (tests).
    static void setBaseEnvironment(std::optional<QProcessEnvironment> environment);

    // The screen as text, for tests and accessibility.
    Q_INVOKABLE QString screenText() const { return screen_.text(); }
    // The rows on view now (scrolled back or live), as text.
    Q_INVOKABLE QString shownText() const;
    // Where the cell of a row on view and a column is drawn, in the pane's coordinates.
    Q_INVOKABLE QRectF cellRect(int row, int col) const;

    bool hasSelection() const { return selection_.has_value(); }
    Q_INVOKABLE QString selectedText() const;
    Q_INVOKABLE void copy();
    Q_INVOKABLE void paste();
    int scrolledBack() const;

    // Opens a web address a user Ctrl+clicked; the desktop's browser unless replaced (tests).
    static void setAddressOpener(std::function<void(const QUrl&)> opener);

    void paint(QPainter* painter) override;

signals:
    void commandChanged();
    void darkChanged();
    void runningChanged();
    void selectionChanged();
    void viewChanged();
    // The exit status; null when the program was ended without one, -1 when it never started.
    void exited(const QVariant& status);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void start();
    bool hasUsableSize() const;
    QSizeF cellSize() const;
    std::pair<int, int> gridFor(QSizeF size) const;

    struct Position {
        std::int64_t line = 0;
        int col = 0;
        bool operator==(const Position&) const = default;
    };
    std::int64_t viewTop() const;
    Position positionAt(QPointF point) const;
    void scrollBy(std::int64_t lines);
    void followLive();
    bool selected(std::int64_t line, int col) const;
    void sendPaste(const QString& text);
    bool openAddressAt(Position at);

    QString program_;
    QStringList arguments_;
    bool dark_ = true;
    bool started_ = false;
    bool waitingForSize_ = false;
    QFont font_;
    // Top line shown while scrolled back; none while following the live screen.
    std::optional<std::int64_t> viewTop_;
    std::optional<Position> anchor_;
    std::optional<std::pair<Position, Position>> selection_;
    TerminalScreen screen_;
    PtyProcess process_;
};

} // namespace vantrel
