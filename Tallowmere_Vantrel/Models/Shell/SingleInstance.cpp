/*
 * Keeps one primary instance through the D-Bus session bus. claim() registers a name without
 * queueing and exports Open. A later launch calls handOver() to invoke Open on the holder, which
 * re-emits the files as openRequested, and openIn turns them into episodes and raises the window.
 * Only the instance that took the name releases it.
 */
#include "Shell/SingleInstance.h"

#include "App/AppModel.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QPointer>
#include <QWindow>

namespace vantrel {

const QString SingleInstance::service = QStringLiteral("org.tallowmere.Vantrel");
const QString SingleInstance::objectPath = QStringLiteral("/org/tallowmere/Vantrel");

namespace {
constexpr int handOverTimeout = 10 * 1000;
}

SingleInstance::SingleInstance(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

SingleInstance::~SingleInstance() {
    if (!primary_) return;
    bus_.unregisterObject(objectPath);
    bus_.unregisterService(service);
}

bool SingleInstance::claim() {
    // Without a connection or bus interface, claim succeeds but primary_ stays false, so the
    // destructor unregisters nothing.
    if (!bus_.isConnected()) return true;
    QDBusConnectionInterface* names = bus_.interface();
    if (!names) return true;
    const auto reply = names->registerService(service, QDBusConnectionInterface::DontQueueService,
                                              QDBusConnectionInterface::DontAllowReplacement);
    // DontQueueService makes a held name fail at once instead of waiting; anything but
    // ServiceRegistered means another instance owns it.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) return false;
    bus_.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    primary_ = true;
    return true;
}

bool SingleInstance::handOver(QDBusConnection bus, const QStringList& files) {
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, QStringLiteral("org.tallowmere.Vantrel1"),
                                                       QStringLiteral("Open"));
    call << files;
    // Blocks up to ten seconds; only a method reply, not an error message or timeout, counts as
    // handed over.
    const QDBusMessage answer = bus.call(call, QDBus::Block, handOverTimeout);
    return answer.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::Open(const QStringList& files) { emit openRequested(files); }

void SingleInstance::openIn(AppModel& model, QWindow* window, const QStringList& files) {
    // Each callback may run after the model is gone; the guarded pointer lets it skip setting the
    // problem then.
    QPointer<AppModel> app(&model);
    for (const QString& file : files)
        model.newEpisode(QFileInfo(file).absoluteFilePath(), std::nullopt, true, std::nullopt,
                         [app](EpisodeController*, const QString& error) {
                             if (app && !error.isEmpty()) app->setEpisodeProblem(error);
                         });
    if (!window) return;
    window->show();
    window->raise();
    window->requestActivate();
}

} // namespace vantrel
