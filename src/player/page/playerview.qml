import QtQuick
import QtWebEngine

// The web view the player's page runs in. The program reaches it through run() and the signals
// below; everything a movie asks of the view itself goes to the program to decide.
WebEngineView {
    id: view

    required property url address

    signal consoleLine(string text)
    signal linkRequested(url link)
    signal answered(int call, var result)
    signal loaded(bool ok)
    signal rendererEnded(int status, int exitCode)

    function run(call, script) {
        runJavaScript(script, function (result) { view.answered(call, result) })
    }

    backgroundColor: "black"
    settings.playbackRequiresUserGesture: false
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.javascriptCanOpenWindows: true // the request comes here, and opens nothing
    settings.fullScreenSupportEnabled: false
    settings.showScrollBars: false
    settings.errorPageEnabled: false
    settings.pluginsEnabled: false
    settings.webGLEnabled: true

    onJavaScriptConsoleMessage: function (level, message) { consoleLine(message) }
    onNavigationRequested: function (request) {
        if (request.isMainFrame && request.url.toString() === address.toString())
            return
        // getURL or navigateToURL into the player's own window: the page stays.
        request.reject()
        linkRequested(request.url)
    }
    onNewWindowRequested: function (request) { linkRequested(request.requestedUrl) }
    onLoadingChanged: function (info) {
        if (info.status !== WebEngineView.LoadStartedStatus)
            loaded(info.status === WebEngineView.LoadSucceededStatus)
    }
    onRenderProcessTerminated: function (status, exitCode) { rendererEnded(status, exitCode) }
}
