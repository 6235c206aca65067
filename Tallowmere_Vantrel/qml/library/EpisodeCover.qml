import QtQuick
import Vantrel

// An episode's cover over the plain #24242B fill; the picture is chosen and
// loaded off the interface thread.
CoverImage {
    fillColor: Theme.bgRaised
}
