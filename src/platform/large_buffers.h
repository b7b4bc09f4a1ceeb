#pragma once

namespace velbrix {

// Sets up the heap so that the large buffers made at start-up (decoded pictures, their
// surfaces) lie on huge pages: memory touched for the first time then costs one fault per
// 2 MiB instead of one per 4 KiB page. On a virtual machine, where each of those faults goes
// through the host, that is most of the time the start takes. Call it first thing in main,
// before any thread is started. Does nothing where the C library or the system cannot do it.
void PutLargeBuffersOnHugePages();

}  // namespace velbrix
