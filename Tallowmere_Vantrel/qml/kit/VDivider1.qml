import QtQuick
import Vantrel

// A one-point vertical rule.
Rectangle {
    implicitWidth: 1
    implicitHeight: 10
    width: 1
    color: Theme.lineSubtle
}
