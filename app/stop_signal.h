#pragma once
// SIGINT, SIGTERM and SIGHUP (a closed terminal, a dropped remote session)
// turned into a request to stop, which long runs poll so that they can shut
// down in order.

namespace tervanel::stop_signal {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP, and ignores SIGXFSZ
// and SIGPIPE so that a write past the file size limit, or to an output whose
// reader has gone, fails instead of ending the process with writes unsaved.
void install();
// The number of the signal received since install(), or 0.
int received();

}  // namespace tervanel::stop_signal
