// Qt Quick Test runner for the QML components; the module is linked in.

#include "MainWindowLoader.h"
#include "Overlay/Fonts.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(VantrelPlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        vantrel::Fonts::prepare();
        vantrel::app::prepareLook();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(vantrel_qml, Setup)

#include "QmlTestMain.moc"
