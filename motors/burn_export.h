// The last run written as an engine file of the engines folder: mode 1 a normalised thrust
// curve "<File>.cur", mode 2 a custom engine "<File>.eng", both then offered at once by the
// reloaded engine and curve lists.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The file's text for the run and the preset name: a header line (mode 2 "<name> <outer
// diameter mm> <chamber length mm> P <propellant kg> <total kg> Generic", every blank of the
// name an "_" so that the header stays seven words; mode 1 "Curve 1 1 P 1 1 Generic"), up to
// 100 points "   time thrust" taken from rows RoundToLong(k (count - 1) / 100), each row once
// and never row 0 (a shorter run gives fewer points), ending after the first whose thrust is
// written 0 or less after one above 0 (mode 1: fractions of ThrustTime and MaxThrust),
// then an empty line; CR LF line ends. Built in the text builder, which is empty afterwards.
// "" without samples.
std::string BurnExportText(int32_t mode, const std::string &name);

// Burn.Update's export step: nothing unless mode is 1 or 2, ThrustTime and MaxThrust are above
// 0 and the File text is not empty. A File text that is no plain file name is refused and a
// file that cannot be written wholly is left as it was, each told on the status note; the
// engine and curve lists are reloaded in every case past the first check. A text the engine
// reader would refuse (a run too short for a curve) is not written: "Not exported <file>: <why>".
void BurnExport(int32_t mode);
// Set when the last BurnExport showed its refusal or failure on the status note, which the
// update that ran it must then leave showing.
extern bool BurnExportReported;

} // namespace tarvo
