// The nozzle optimiser (Burn.AdjustParams): reruns the whole burn while it edits the Throat and
// Exit fields, first to the largest burning-area-to-throat ratio whose peak gauge pressure stays
// within the burst pressure, then to the expansion ratio of the largest total impulse. Every run
// becomes a row of ThroatSweep or ExitSweep.
#pragma once

namespace tarvo {

// Refused while the status note holds a long operation. Shows its progress there with the
// cancel button; a throat ratio outside 0 < v <= 10000, an exit ratio above 1000 or a run
// without samples ends with "Error calculating nozzle parameters", a cancel with "Nozzle
// calculation aborted" (2000 ms each), the sweeps then cleared and the fields left on the last
// ratios tried. An empty Burst text skips the throat search. Success sets HasSweeps and redraws.
void BurnAdjustParams();

} // namespace tarvo
