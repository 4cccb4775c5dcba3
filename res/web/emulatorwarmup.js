// Runs in the client's own world of a page that is no game (the lobby), once it has loaded.
// It compiles the emulator's WebAssembly modules and holds them while the page lives: the game
// page that follows in the same renderer process compiles the same bytes, and the engine then
// hands it the code it already has instead of compiling for a second. The emulator picks one of
// its modules by what the engine supports, so each of them is compiled. Nothing runs: no
// instance, no sound, no movie. The settings at the end: the modules' addresses, and the voice
// that begins the client's own lines in the log.
(function (settings) {
    'use strict';

    if (window.emulatorModules)
        return;
    window.emulatorModules = [];

    function read(url) {
        return new Promise(function (resolve, reject) {
            var request = new XMLHttpRequest();
            request.open('GET', url);
            request.responseType = 'arraybuffer';
            request.onload = function () {
                if (request.status === 200)
                    resolve(request.response);
                else
                    reject(new Error('status ' + request.status));
            };
            request.onerror = function () { reject(new Error('no answer')); };
            request.send();
        });
    }

    settings.modules.forEach(function (url) {
        read(url).then(WebAssembly.compile).then(function (module) {
            window.emulatorModules.push(module);
        }).catch(function (error) {
            console.warn(settings.voice + 'The Flash emulator\'s ' + url + ' could not be ' +
                         'compiled ahead on ' + location.href + ': ' + error);
        });
    });
})({{settings}});
