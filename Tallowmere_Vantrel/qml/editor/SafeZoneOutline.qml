import QtQuick
import Vantrel

// Where the platforms put their buttons and captions: a dashed outline the
// parent places; it takes no input.
DashedOutline {
    objectName: "safeZones"
    cornerRadius: 6
    color: Qt.rgba(1, 1, 1, 0.45)
    enabled: false
    Accessible.ignored: true
}
