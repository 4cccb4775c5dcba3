// The page tells the platform its zoom, as the device pixel ratio in percent, whenever it
// changes: the client's zoom shows there, and a test reads it from the request log.
(function () {
  var reported = null;
  setInterval(function () {
    var percent = Math.round(window.devicePixelRatio * 100);
    if (percent === reported)
      return;
    reported = percent;
    fetch('/zoom/report?page=' + encodeURIComponent(location.pathname) + '&percent=' + percent);
  }, 200);
})();
