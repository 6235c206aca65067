import QtQuick
import Vantrel

// A one-point horizontal rule.
Rectangle {
    implicitWidth: 10
    implicitHeight: 1
    height: 1
    color: Theme.lineSubtle
}
