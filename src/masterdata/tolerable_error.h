// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quilm {

// The table "Vypočti odchylku" computes the tolerable negative error by. The line chooses it in
// inicializace.ini ([PROGRAM] TNE=SMERNICE for the directive's); it is read once at start-up.
enum class tne_rule {
    program,   // the program's own bands, 5 g to 10 kg, percentages not rounded
    directive, // the directive's whole table, percentages rounded up to a tenth of a gram
};

// The tolerable negative error in grams for a nominal quantity qn in grams, by the bands of the
// prepackage rules: lower bounds inclusive, upper bounds exclusive. Percentages are taken of qn
// exactly, without rounding up to a tenth of a gram; below 5 g and from 10 kg on the result is 0.
double vrat_odchylku(double qn);

// The table of tolerable negative errors for prepackages as the directive gives it:
//   5 to 50 g 9 % of Qn; 50 to 100 g 4.5 g; 100 to 200 g 4.5 %; 200 to 300 g 9 g;
//   300 to 500 g 3 %; 500 to 1 000 g 15 g; 1 000 to 10 000 g 1.5 %; 10 000 to 15 000 g 150 g;
//   above 15 000 g 1 %.
// A row "from a to b" holds b itself, the next row starts just above it. The rows meet with
// equal values, so the reading only matters for the rounding: 100.01 g is 4.5 % and gives 4.6 g.
// A percentage is rounded up to the next tenth of a gram, computed exactly on Qn taken to a
// ten-thousandth of a gram (9 % of 5 g is 0.45 g and gives 0.5 g). Below 5 g, where the table
// has no row, and for a Qn that is no finite number the result is 0, as in the program's rule.
double directive_tolerable_error(double qn);

// The error by the chosen rule.
double tolerable_error(double qn, tne_rule rule);

} // namespace quilm
