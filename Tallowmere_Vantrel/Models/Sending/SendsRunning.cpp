/*
 * Keeps one process-wide count of running sends, the same static object that both C++ and QML
 * reach.
 */
#include "Sending/SendsRunning.h"

#include <QJSEngine>

#include <algorithm>

namespace vantrel {

SendsRunning& SendsRunning::instance() {
    static SendsRunning counter;
    return counter;
}

SendsRunning* SendsRunning::create(QQmlEngine*, QJSEngine*) {
    SendsRunning* counter = &instance();
    // Kept by this process, never by an engine.
    QJSEngine::setObjectOwnership(counter, QJSEngine::CppOwnership);
    return counter;
}

void SendsRunning::add(int change) {
    // Clamped at zero, so an extra end never makes the count negative, and an unchanged count
    // emits nothing.
    const int next = std::max(0, count_ + change);
    if (next == count_) return;
    count_ = next;
    emit countChanged();
}

} // namespace vantrel
