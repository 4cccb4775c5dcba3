// Runs in the client's own script world of every frame, at the creation of its document: no
// script of the page can read it or call into it. It speaks for the client in the log: each
// line it writes to the console begins with the voice the client gave this page, which no
// page can learn and so none can forge. The settings at the end: the voice, and the name of
// the event that asks for the check.
(function (settings) {
    'use strict';

    var warned = false;

    // Any script of the page may ask, the injected one when the emulator loads: the answer
    // is this world's own, and given once a document.
    document.addEventListener(settings.webAssemblyCheck, function () {
        if (warned)
            return;
        try {
            new WebAssembly.Module(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]));
        } catch (error) {
            warned = true;
            console.warn(settings.voice + 'Flash content cannot play on ' + location.href +
                         ': its Content-Security-Policy directive script-src (or default-src) ' +
                         "allows neither 'wasm-unsafe-eval' nor 'unsafe-eval', and the " +
                         'emulator needs WebAssembly');
        }
    });
})({{settings}});
