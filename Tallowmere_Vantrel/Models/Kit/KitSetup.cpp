#include "KitSetup.h"

#include "InterFont.h"

#include <QQmlEngine>

namespace vantrel {

void prepareKit(QQmlEngine& engine) {
    registerInterFont();
    // The static module keeps its qmldir at qrc:/Vantrel/.
    engine.addImportPath(QStringLiteral("qrc:/"));
}

} // namespace vantrel
