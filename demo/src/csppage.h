#pragma once

#include "response.h"

#include <QUrlQuery>

// The demo game on a page under a Content-Security-Policy, as sites that lock their scripts
// down send it; a nonce'd inline script reports "loaded" to /flash/report. "policy" picks the
// policy and how it comes:
//   (none)  header: scripts of the page's origin or with the nonce, WebAssembly allowed
//   strict  header: scripts of the page's origin only, no WebAssembly (the report is blocked)
//   meta    the first policy, as a <meta http-equiv> element instead of a header
// Both allow fetches and plug-in content of the page's own origin only.
Response CspPage(const QUrlQuery& query);
