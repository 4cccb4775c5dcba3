// Runs in the page's own script world of every frame, at the creation of its document, before
// any of the page's scripts. The client fills in the settings at the end: the emulator's
// configuration, the base address of its files, its loader's address, the address of the
// client's network route for movies, and the name of the event that asks the client's own
// world to check WebAssembly.
(function (settings) {
    'use strict';

    var FLASH_NAME = 'Shockwave Flash';
    // A version that every Flash detection script accepts.
    var FLASH_DESCRIPTION = 'Shockwave Flash 32.0 r0';
    var FLASH_TYPES = [
        ['application/x-shockwave-flash', 'swf'],
        ['application/futuresplash', 'spl'],
        ['application/x-shockwave-flash2-preview', 'swf'],
        ['application/vnd.adobe.flash.movie', 'swf'],
    ];

    function defineHidden(target, name, value) {
        Object.defineProperty(target, name, {value: value, configurable: true});
    }

    // A list that answers like the engine's PluginArray and MimeTypeArray: by index, by
    // name, item(), namedItem(), length and iteration.
    function fillList(list, entries, key, tag) {
        entries.forEach(function (entry, index) {
            list[index] = entry;
            list[entry[key]] = entry;
        });
        defineHidden(list, 'length', entries.length);
        defineHidden(list, 'item', function (index) { return entries[index >>> 0] || null; });
        defineHidden(list, 'namedItem', function (name) {
            for (var i = 0; i < entries.length; ++i) {
                if (entries[i][key] === name)
                    return entries[i];
            }
            return null;
        });
        defineHidden(list, 'refresh', function () {});
        defineHidden(list, Symbol.iterator, function () { return entries[Symbol.iterator](); });
        defineHidden(list, Symbol.toStringTag, tag);
        return list;
    }

    // Detection scripts read navigator.plugins and navigator.mimeTypes once, while they load:
    // the Flash entries have to be there before the first of them runs.
    function installFlashPlugin() {
        if (navigator.plugins.namedItem(FLASH_NAME))
            return;
        var plugin = {name: FLASH_NAME, description: FLASH_DESCRIPTION, filename: 'ruffle.js'};
        var types = FLASH_TYPES.map(function (type) {
            return {type: type[0], suffixes: type[1], description: FLASH_NAME,
                    enabledPlugin: plugin};
        });
        fillList(plugin, types, 'type', 'Plugin');
        var plugins = fillList({}, Array.from(navigator.plugins).concat([plugin]), 'name',
                               'PluginArray');
        var mimeTypes = fillList({}, Array.from(navigator.mimeTypes).concat(types), 'type',
                                 'MimeTypeArray');
        Object.defineProperty(navigator, 'plugins',
                              {get: function () { return plugins; }, configurable: true});
        Object.defineProperty(navigator, 'mimeTypes',
                              {get: function () { return mimeTypes; }, configurable: true});
    }

    // Captured before the page's scripts run, which may replace it.
    var dispatchEvent = EventTarget.prototype.dispatchEvent;

    // A page's script-src without 'wasm-unsafe-eval' forbids WebAssembly in every script
    // world of the page, and the emulator cannot run there. The client's own world checks
    // and says so (flashwarning.js): what this world writes to the console is the page's.
    function checkWebAssembly() {
        dispatchEvent.call(document, new Event(settings.webAssemblyCheck));
    }

    // The engine's fetch() refuses the client's own scheme, so the emulator's files come
    // through XMLHttpRequest, which the page's connect-src does not govern for that scheme.
    function readEmulatorFile(url) {
        if (/\.wasm$/.test(url))
            checkWebAssembly();
        return new Promise(function (resolve, reject) {
            var request = new XMLHttpRequest();
            request.open('GET', url);
            request.responseType = 'arraybuffer';
            request.onload = function () {
                resolve(new Response(request.response, {
                    status: 200,
                    headers: {'Content-Type': request.getResponseHeader('Content-Type') || ''},
                }));
            };
            request.onerror = function () { reject(new TypeError('Failed to fetch ' + url)); };
            request.send();
        });
    }

    // The emulator's own code calls fetch() from its files under base; a page's scripts do not.
    function calledByEmulator() {
        return String(new Error().stack).indexOf(settings.base) !== -1;
    }

    // A movie's request to another origin than the page's goes to the client, which applies
    // Flash Player's rules to it instead of the page's CORS; the page's own origin needs no
    // help.
    function needsClient(url) {
        try {
            var target = new URL(url);
            return /^https?:$/.test(target.protocol) && target.origin !== self.origin;
        } catch (error) {
            return false;
        }
    }

    function base64Url(bytes) {
        var text = '';
        for (var i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    }

    // The engine gives the client no request body of its scheme, so the whole request
    // travels in the address.
    function clientAddress(request, body) {
        var parts = ['method=' + encodeURIComponent(request.method),
                     'url=' + encodeURIComponent(request.url)];
        request.headers.forEach(function (value, name) {
            parts.push('header=' + encodeURIComponent(name + ': ' + value));
        });
        if (body.byteLength)
            parts.push('body=' + base64Url(new Uint8Array(body)));
        return settings.route + '?' + parts.join('&');
    }

    // The client's answer: a 4-byte length, that much JSON (status, statusText, url,
    // headers), then the body.
    function readAnswer(buffer, requestedUrl) {
        var length = new DataView(buffer).getUint32(0);
        var meta = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
        var withoutBody = [101, 204, 205, 304].indexOf(meta.status) !== -1;
        var response = new Response(withoutBody ? null : buffer.slice(4 + length), {
            status: meta.status,
            statusText: meta.statusText,
            headers: meta.headers,
        });
        // The emulator takes a movie's own address from the answer, as the browser gives it.
        Object.defineProperty(response, 'url', {value: meta.url});
        Object.defineProperty(response, 'redirected', {value: meta.url !== requestedUrl});
        return response;
    }

    function fetchThroughClient(request) {
        return request.arrayBuffer().then(function (body) {
            return new Promise(function (resolve, reject) {
                var transfer = new XMLHttpRequest();
                transfer.open('GET', clientAddress(request, body));
                transfer.responseType = 'arraybuffer';
                transfer.onload = function () {
                    try {
                        resolve(readAnswer(transfer.response, request.url));
                    } catch (error) {
                        reject(new TypeError('Failed to fetch ' + request.url));
                    }
                };
                transfer.onerror = function () {
                    reject(new TypeError('Failed to fetch ' + request.url));
                };
                transfer.send();
            });
        });
    }

    function routeEmulatorFetches() {
        var pageFetch = window.fetch;
        window.fetch = function fetch(input, init) {
            var url = String(input instanceof Request ? input.url : input);
            if (url.lastIndexOf(settings.base, 0) === 0)
                return readEmulatorFile(url);
            if (needsClient(url) && calledByEmulator())
                return fetchThroughClient(new Request(input, init));
            return pageFetch.call(this, input, init);
        };
    }

    // The emulator opens a socket only through a WebSocket named in its configuration for
    // that exact host and port before the movie starts. The client offers those a page's
    // movies may have, as port ranges per host; they fill the list while the emulator
    // prepares, without holding the movie back.
    function offerSockets(player, options) {
        var movie = typeof options === 'string' ? options : options && options.url;
        var endpoints = [];
        var request = new XMLHttpRequest();
        request.open('GET', settings.sockets + '?movie=' +
                     encodeURIComponent(movie ? new URL(movie, document.baseURI).href : ''));
        request.onload = function () {
            try {
                JSON.parse(request.responseText).forEach(function (host) {
                    host.ports.forEach(function (range) {
                        for (var port = range[0]; port <= range[1]; ++port)
                            endpoints.push({host: host.host, port: port,
                                            proxyUrl: host.proxyUrlBeforePort + port});
                    });
                });
            } catch (error) {
                console.warn('No sockets for Flash: ' + error);
            }
        };
        request.send();
        player.config = Object.assign({}, player.config, {socketProxy: endpoints});
    }

    // The emulator's players are custom elements; their load() starts a movie.
    function offerSocketsAtEveryLoad() {
        var define = customElements.define;
        customElements.define = function (name, constructor, options) {
            var prototype = constructor && constructor.prototype;
            if (/^ruffle-/.test(name) && prototype && prototype.load && !prototype.load.offersSockets) {
                var load = prototype.load;
                prototype.load = function (options) {
                    offerSockets(this, options);
                    return load.apply(this, arguments);
                };
                prototype.load.offersSockets = true;
            }
            return define.call(this, name, constructor, options);
        };
    }

    // The emulator's players; media elements send the same events.
    function isMovie(element) {
        return /^RUFFLE-/.test(element.tagName);
    }

    function afterFrames(count, action) {
        if (count === 0)
            action();
        else
            requestAnimationFrame(function () { afterFrames(count - 1, action); });
    }

    // Keys reach the game without a click: the page's first movie takes the focus once it
    // plays, unless the player is already busy with something else on the page. The
    // emulator drops a focus it gets before the movie's first frames have run.
    function focusFirstMovie() {
        if (window !== window.top)
            return;
        document.addEventListener('loadeddata', function onReady(event) {
            var player = event.target;
            if (!isMovie(player))
                return;
            document.removeEventListener('loadeddata', onReady, true);
            afterFrames(3, function () {
                var active = document.activeElement;
                if (active && active !== document.body && active !== document.documentElement)
                    return;
                var focusable = player.shadowRoot && player.shadowRoot.querySelector('[tabindex]');
                (focusable || player).focus({preventScroll: true});
            });
        }, true);
    }

    // A movie redraws many times a second. In its own compositing layer only the movie is
    // drawn again; otherwise the engine, drawing in software, repaints whatever lies under
    // it (gradients, shadows of the page) with every frame.
    function layerEveryMovie() {
        document.addEventListener('loadedmetadata', function (event) {
            if (isMovie(event.target))
                event.target.style.setProperty('will-change', 'transform');
        }, true);
    }

    // The emulator reads the gamepads at every frame, and the engine, once asked, polls the
    // devices many times a second for as long as the page lives. The plug-in gave movies no
    // gamepads and the client maps none to keys, so the emulator is told there are none.
    function noGamepadsForTheEmulator() {
        var getGamepads = Navigator.prototype.getGamepads;
        if (!getGamepads)
            return;
        Navigator.prototype.getGamepads = function () {
            return calledByEmulator() ? [] : getGamepads.apply(this, arguments);
        };
    }

    function addLoader() {
        var script = document.createElement('script');
        script.src = settings.loader;
        document.documentElement.appendChild(script);
    }

    // At document creation there is no document.documentElement yet; the observer waits for
    // the parser to insert it, which comes well before DOMContentLoaded.
    function addLoaderSoon() {
        if (document.documentElement) {
            addLoader();
            return;
        }
        new MutationObserver(function (changes, observer) {
            if (!document.documentElement)
                return;
            observer.disconnect();
            addLoader();
        }).observe(document, {childList: true});
    }

    installFlashPlugin();
    routeEmulatorFetches();
    offerSocketsAtEveryLoad();
    focusFirstMovie();
    layerEveryMovie();
    noGamepadsForTheEmulator();
    var player = window.RufflePlayer = window.RufflePlayer || {};
    player.config = settings.config;
    addLoaderSoon();
})({{settings}});
