import QtQuick
import Vantrel

// Back one page.
VLButton {
    objectName: "backButton"
    kind: "ghost"
    size: "md"
    symbol: "arrow.left"
    text: "Back"
}
