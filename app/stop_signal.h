#pragma once
// SIGINT and SIGTERM turned into a request to stop, which long runs poll so
// that they can shut down in order.

namespace tervanel::stop_signal {

// Installs the handlers for SIGINT and SIGTERM, and ignores SIGXFSZ so that a
// write past the file size limit fails instead of ending the process.
void install();
// The number of the signal received since install(), or 0.
int received();

}  // namespace tervanel::stop_signal
