import QtQuick

// The tablet frame's background picture: the current theme, an animated GIF moving at
// its own pace, any other picture decoded within the 2048-pixel limit.
Item {
    objectName: "themeBackground"

    Image {
        objectName: "themePicture"
        anchors.fill: parent
        visible: !themes.backgroundAnimated
        source: themes.backgroundAnimated ? "" : themes.background
        sourceSize: themes.backgroundSize
        fillMode: Image.PreserveAspectCrop
    }
    AnimatedImage {
        anchors.fill: parent
        visible: themes.backgroundAnimated
        source: themes.backgroundAnimated ? themes.background : ""
        fillMode: Image.PreserveAspectCrop
    }
}
