// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/vaha.h"

namespace quilm {

// The two texts a terminal shows, written into the station's line1_text and line2_text.
// Terminal texts are plain ASCII; numbers are plain integers, the deviation has two decimals
// with the operator's decimal separator, and no blank stands between a label and its number.

// No session: "Vazeni je:" / "vypnuto".
void set_stopped_texts(vaha& v);
// Continuous weighing: "Poc. vazeni:" and cont_count / "Odchylka:" and mean_dev with "g". A
// count too long for the display shortens the label ("Poc.vazeni:12345"), never the count.
void set_continuous_texts(vaha& v);
// Acceptance: "Navazky c." and the sample number (weigh_type) / "Pocet " and that sample's
// taken, " z " and its size.
void set_acceptance_texts(vaha& v);
// The texts for the station's weigh_type: continuous for 0, acceptance for 1 and 2, any other
// value leaves them as they are.
void set_summary_texts(vaha& v);
// The switch to the acceptance samples was refused, as the lot size selects no sampling plan:
// "Navazky nelze" / "Davka mimo plan".
void set_acceptance_refused_texts(vaha& v);
// "Hmotnost je:" / "mimo rozsah".
void set_out_of_range_texts(vaha& v);
// "Hmotnost je:" / "pod toleranci".
void set_under_tolerance_texts(vaha& v);
// A package below T2 = Qn - 2 PZO, which must not be sold: "Hmotnost je:" / "POD T2 - VYRADIT".
void set_under_t2_texts(vaha& v);

} // namespace quilm
