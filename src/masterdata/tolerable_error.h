// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quilm {

// The tolerable negative error in grams for a nominal quantity qn in grams, by the bands of the
// prepackage rules: lower bounds inclusive, upper bounds exclusive. Percentages are taken of qn
// exactly, without rounding up to a tenth of a gram; below 5 g and from 10 kg on the result is 0.
double vrat_odchylku(double qn);

} // namespace quilm
