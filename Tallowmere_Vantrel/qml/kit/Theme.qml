pragma Singleton
import QtQuick
import Vantrel

// The kit's design tokens: colours, text styles and motion.
QtObject {
    // Colours, in the order of the token table.
    readonly property color bgWindow: "#09090B"
    readonly property color bgPanel: "#0E0E11"
    readonly property color bgSurface: "#141418"
    readonly property color bgControl: "#1B1B21"
    readonly property color bgRaised: "#24242B"
    readonly property color bgHover: "#2F2F37"
    readonly property color lineSubtle: "#23232A"
    readonly property color lineStrong: "#34343D"
    readonly property color lineHover: "#62626E"
    readonly property color textPrimary: "#F4F4F5"
    readonly property color textSecondary: "#B6B6BF"
    readonly property color textMuted: "#8A8A94"
    readonly property color accent: "#FF6A3D"
    readonly property color accentHover: "#FF8052"
    readonly property color accentPressed: "#EC5527"
    // "onAccent" in the token table; QML reads on… names as signal handlers.
    readonly property color textOnAccent: "#1C0902"
    readonly property color accentSoft: "#2B150D"
    readonly property color accentLine: "#5C2A18"
    readonly property color accentText: "#FF8F6B"
    readonly property color ok: "#2DD4BF"
    readonly property color okSoft: "#0D2624"
    readonly property color info: "#7CB2FF"
    readonly property color infoSoft: "#121D31"
    readonly property color infoLine: "#24406B"
    readonly property color warn: "#F5B544"
    readonly property color warnSoft: "#2A2010"
    readonly property color warnLine: "#4D3A14"
    readonly property color danger: "#FF6B81"
    readonly property color dangerSoft: "#2E1219"
    readonly property color dangerLine: "#55222D"
    readonly property color scrim: "#C709090B"
    readonly property color backdrop: "#99000000"
    // The keyboard focus ring around controls.
    readonly property color focusRing: accent
    readonly property real focusRingWidth: 2
    readonly property real focusRingGap: 2

    // Fonts: Inter in static weights (the variable font's axis and features
    // cannot be set with this Qt), and the system's monospaced font.
    readonly property string interFamily: Kit.interFamily
    readonly property string monoFamily: Kit.monoFamily

    function inter(size, weight) {
        return Qt.font({ family: interFamily, pixelSize: size, weight: weight === undefined ? Font.Normal : weight })
    }
    function mono(size) {
        return Qt.font({ family: monoFamily, pixelSize: size, weight: Font.Medium })
    }

    readonly property font fontDisplay: inter(32, Font.DemiBold)
    readonly property font fontTitle: inter(24, Font.DemiBold)
    readonly property font fontHeading: inter(16, Font.DemiBold)
    readonly property font fontSubheading: inter(14, Font.DemiBold)
    readonly property font fontBody: inter(13, Font.Normal)
    readonly property font fontBodyMedium: inter(13, Font.Medium)
    readonly property font fontSmall: inter(12, Font.Normal)
    readonly property font fontSmallMedium: inter(12, Font.Medium)
    readonly property font fontCaption: inter(11, Font.Medium)
    readonly property font fontMono: mono(12)
    readonly property font fontMonoSmall: mono(11)

    // Motion. Reduce motion stops spinners; tests switch animations off to
    // read final colours at once.
    property bool reduceMotion: false
    property bool animations: true
    readonly property int hoverDuration: animations ? 120 : 0
    readonly property int switchDuration: animations ? 150 : 0
}
