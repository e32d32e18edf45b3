#pragma once

// Makes the two signals that the kernel sends for a failed write come back as that write's
// error instead of ending the process: a pipe with no reader left fails with EPIPE ("I/O error
// 32") and a write past the file-size limit with EFBIG ("Disk full"), each in the error box
// like any other failed write, with the window and its settings still there. Programs this
// one starts, such as the viewer, get the default behaviour back.
void KeepFileSignalsAsErrors();
