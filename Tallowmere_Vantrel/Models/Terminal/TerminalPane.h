#pragma once
// A live terminal in the window: runs one command in a pseudo-terminal when
// the item is made, shows its screen, sends the keys typed in it, and tells
// its host once when the command has ended. The command is never restarted;
// the program ends when the item goes away.

#include "Terminal/PtyProcess.h"
#include "Terminal/TerminalScreen.h"

#include <QProcessEnvironment>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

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

    void paint(QPainter* painter) override;

signals:
    void commandChanged();
    void darkChanged();
    void runningChanged();
    // The exit status; null when the program was ended without one, -1 when it never started.
    void exited(const QVariant& status);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void start();
    bool hasUsableSize() const;
    QSizeF cellSize() const;
    std::pair<int, int> gridFor(QSizeF size) const;

    QString program_;
    QStringList arguments_;
    bool dark_ = true;
    bool started_ = false;
    bool waitingForSize_ = false;
    QFont font_;
    TerminalScreen screen_;
    PtyProcess process_;
};

} // namespace vantrel
